#include "batch/own_console.h"

#include <cstdio>
#include <string>

#include "batch/table_beside.h"

namespace veltrane::batch {
namespace {

constexpr std::string_view kHowToUse =
    "veltrane-batch 批量计算工况表中每座坝的渗流量 Q。\n\n"
    "用法：在资源管理器中把工况表（.csv、.tsv、.txt 或 Excel 的 .xlsx、.xlsm）拖到 veltrane-batch.exe 的图标上，\n"
    "结果写在表的旁边；或在命令提示符中输入 veltrane-batch --help 查看全部用法。\n";
constexpr std::string_view kPressAKey = "\n按任意键关闭窗口…";

// The console answers the run: a question before replacing, the share done on one line.
class ConsoleAnswers : public TableBesideListener {
public:
    ConsoleAnswers(ByteSink& screen, const KeyReader& readKey) : screen_(screen), readKey_(readKey) {}

    bool mayReplace(std::span<const std::string> existingUtf8) override {
        show(replaceQuestion(existingUtf8) + "（Y 替换，N 不替换）");
        for (;;) {
            const char key = readKey_();
            if (key == 'y' || key == 'n') {
                show(key == 'y' ? " Y\n" : " N\n");
                return key == 'y';
            }
        }
    }
    void progressed(double share) override {
        const int percent = static_cast<int>(share * 100.0);
        if (percent == shownPercent_) return;
        shownPercent_ = percent;
        char line[64];
        std::snprintf(line, sizeof line, "\r正在计算… %3d%%", percent);
        show(line);
    }
    bool cancelRequested() override { return false; }

    // The progress line ends before anything else is said.
    void endProgressLine() {
        if (shownPercent_ >= 0) show("\n");
    }

private:
    // Nothing to tell about a console that takes no text, and no reason to stop the run.
    void show(std::string_view text) { static_cast<void>(screen_.write(text)); }

    ByteSink& screen_;
    const KeyReader& readKey_;
    int shownPercent_ = -1;
};

int runBeside(const std::string& table, ByteSink& screen, const KeyReader& readKey) {
    static_cast<void>(screen.write("veltrane-batch：" + table + "\n\n"));
    ConsoleAnswers answers(screen, readKey);
    const BesideSummary summary = runTableBeside(table, answers);
    answers.endProgressLine();
    switch (summary.outcome) {
    case BesideOutcome::written:
        static_cast<void>(screen.write(summaryText(summary) + "\n"));
        return summary.failed == 0 ? kAllRowsComputed : kSomeRowsFailed;
    case BesideOutcome::refused:
        static_cast<void>(screen.write(summaryText(summary) + "\n"));
        return kRunFailed;
    case BesideOutcome::notReplaced:
    case BesideOutcome::cancelled:
        static_cast<void>(screen.write("没有替换，也没有写入任何文件。\n"));
        return kRunFailed;
    }
    return kRunFailed;
}

}  // namespace

int runInOwnConsole(std::span<const std::string> arguments, const StandardStreams& streams, const KeyReader& readKey) {
    int status = kAllRowsComputed;
    if (arguments.empty()) {
        static_cast<void>(streams.error.write(kHowToUse));
    } else if (arguments.size() == 1 && !arguments[0].starts_with('-')) {
        status = runBeside(arguments[0], streams.error, readKey);
    } else {
        status = runProgram(arguments, streams);
        static_cast<void>(streams.output.flush());
    }
    static_cast<void>(streams.error.write(kPressAKey));
    readKey();
    return status;
}

}  // namespace veltrane::batch
