#include "batch/progress_bar.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace veltrane::batch {
namespace {

constexpr int kBarWidth = 30;
constexpr auto kRedrawEvery = std::chrono::milliseconds(200);

}  // namespace

ProgressBar::ProgressBar(ByteSink& terminal, std::uint64_t inputBytes) : terminal_(terminal), inputBytes_(inputBytes) {}

ProgressBar::~ProgressBar() {
    if (lineOpen_) show("\n");
}

void ProgressBar::advanced(std::uint64_t rowsWritten, std::uint64_t bytesRead) {
    rows_ = rowsWritten;
    bytesRead_ = bytesRead;
    const Clock::time_point now = Clock::now();
    if (now - drawn_ >= kRedrawEvery) draw(now);
}

void ProgressBar::finish() {
    draw(Clock::now());
    lineOpen_ = false;
    show("\n");
}

// Nothing to tell about a terminal that cannot be written to, and no reason to stop the run.
void ProgressBar::show(std::string_view text) { static_cast<void>(terminal_.write(text)); }

void ProgressBar::draw(Clock::time_point now) {
    drawn_ = now;
    const double share =
        inputBytes_ == 0 ? 1.0 : std::min(1.0, static_cast<double>(bytesRead_) / static_cast<double>(inputBytes_));
    const double seconds = std::chrono::duration<double>(now - started_).count();
    const int filled = static_cast<int>(share * kBarWidth);
    std::string line = "\r[";
    line.append(static_cast<std::size_t>(filled), '#');
    line.append(static_cast<std::size_t>(kBarWidth - filled), '-');
    char figures[96];
    std::snprintf(figures, sizeof figures, "] %3d%%  %llu 行  %.0f 行/秒 ", static_cast<int>(share * 100.0),
                  static_cast<unsigned long long>(rows_), seconds > 0.0 ? static_cast<double>(rows_) / seconds : 0.0);
    line += figures;
    show(line);
    lineOpen_ = true;
}

}  // namespace veltrane::batch
