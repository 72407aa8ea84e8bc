#pragma once
// A one-line progress bar on a terminal: share of the input done and rows per second,
// redrawn in place a few times a second.

#include <chrono>
#include <cstdint>

#include "batch/batch_run.h"
#include "batch/file_messages.h"

namespace veltrane::batch {

class ProgressBar : public ProgressListener {
public:
    ProgressBar(ByteSink& terminal, std::uint64_t inputBytes);
    // A run cut short leaves the bar where it stopped and moves to a fresh line for the message.
    ~ProgressBar() override;
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void advanced(std::uint64_t rowsWritten, std::uint64_t bytesRead) override;
    // Draws the final state and ends the line.
    void finish();

private:
    using Clock = std::chrono::steady_clock;
    void draw(Clock::time_point now);
    void show(std::string_view text);

    ByteSink& terminal_;
    std::uint64_t inputBytes_;
    std::uint64_t rows_ = 0;
    std::uint64_t bytesRead_ = 0;
    Clock::time_point started_ = Clock::now();
    Clock::time_point drawn_{};
    bool lineOpen_ = false;
};

}  // namespace veltrane::batch
