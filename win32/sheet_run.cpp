#include "win32/sheet_run.h"

#include <system_error>

#include "files/output_file.h"
#include "ui/calculate_command.h"
#include "ui/window_commands.h"
#include "ui/window_description.h"
#include "win32/error_box.h"
#include "win32/wide_text.h"

namespace veltrane::win32 {
namespace {

// What the sheet's thread posts to the progress window once the sheet is made or has failed.
constexpr UINT kSheetMade = kFirstWorkMessage;

}  // namespace

std::unique_ptr<SheetRun> SheetRun::start(HWND window, ui::TextBoxes& boxes, FileDialogs& dialogs, int optionsTemplate,
                                          const ui::SheetMaker& make) {
    const std::optional<core::ComputedCase> computed = ui::computeCase(boxes);
    if (!computed) return nullptr;
    // What the sheet says beyond the ten boxes: its checks need the grade, the soil and so on.
    std::optional<ui::SheetOptions> options = dialogs.askSheetOptions(window, optionsTemplate);
    if (!options) return nullptr;
    // Asked before the check runs: the question follows the command at once, and what comes
    // later, while the engineer may be typing the next case, is only the sheet or its failure.
    const FileQuestion question{L"保存计算书", documentsFolder(), widen(ui::kDefaultSheetName),
                                L"HTML 文件",  L"*.html;*.htm",   L"html"};
    std::optional<std::wstring> file = dialogs.askWhereToSave(window, question);
    if (!file) return nullptr;

    std::unique_ptr<SheetRun> run(new SheetRun(window, dialogs, std::move(*file)));
    run->progress_ = ProgressWindow::create(window, kSheetProgressTitle, L"正在做有限元校核…", false, *run);
    if (!run->progress_) {
        showErrorBox(window,
                     L"计算书未能生成：系统未能创建进度窗口（系统错误 " + std::to_wstring(GetLastError()) + L"）。");
        return nullptr;
    }
    try {
        run->job_ = std::make_unique<ui::SheetJob>(
            make, ui::sheetCase(*computed, std::move(*options)),
            [progress = run->progress_->handle()] { PostMessageW(progress, kSheetMade, 0, 0); });
    } catch (const std::system_error&) {
        showErrorBox(window, L"计算书未能生成：系统未能创建计算线程。");
        return nullptr;
    }
    return run;
}

SheetRun::~SheetRun() = default;

void SheetRun::cancelPressed() {
    job_.reset();
    progress_->hide();
}

LRESULT SheetRun::fromWork(UINT message, WPARAM, LPARAM) {
    if (message == kSheetMade && job_) finish();
    return 0;
}

void SheetRun::finish() {
    const ui::SheetOutcome made = job_->outcome();
    job_.reset();
    progress_->hide();
    if (!made.failure.empty()) {
        showErrorBox(window_, widen(made.failure));
        return;
    }
    const files::Status saved = files::writeWholeFile(files::narrow(file_), made.html);
    if (!saved.ok()) {
        showErrorBox(window_, L"计算书未能保存。\n\n" + widen(files::messageFor(saved.error())));
        return;
    }
    DWORD error = ERROR_SUCCESS;
    if (dialogs_.openWithShell(window_, file_, error) || error == ERROR_CANCELLED) return;
    // The sheet is whole: a machine without a browser for it is no failure of the save.
    if (error == ERROR_NO_ASSOCIATION) {
        MessageBoxW(window_, (L"计算书已保存在 " + file_ + L"；本机没有打开 .html 的程序。").c_str(),
                    widen(ui::kApplicationTitle).c_str(), MB_OK | MB_ICONINFORMATION);
        return;
    }
    const std::wstring why = error == ERROR_SUCCESS ? L"" : L"（系统错误 " + std::to_wstring(error) + L"）";
    showErrorBox(window_, L"计算书已保存在 " + file_ + L"，但未能打开它" + why + L"。");
}

}  // namespace veltrane::win32
