#pragma once
// 计算书… on Windows: the ten boxes read as 计算 reads them and the case computed (a failure
// shows 计算's own error box and ends the command), 计算书选项 (取消 ends the command), the
// save dialog over the window, then the
// sheet made on a thread of its own, since its finite-element check may take seconds: the
// window stays usable, and after a moment a small progress window with 取消 shows. The sheet
// is then written whole or not at all and opened with the program Windows keeps for .html
// files. A check that fails, or a file that cannot be written or opened, says why in an error
// box; the boxes keep what was typed.

#include <windows.h>

#include <memory>
#include <string>

#include "ui/sheet_job.h"
#include "ui/text_boxes.h"
#include "win32/file_dialogs.h"
#include "win32/progress_window.h"

namespace veltrane::win32 {

inline constexpr wchar_t kSheetProgressTitle[] = L"计算书";

class SheetRun : private ProgressWindow::Owner {
public:
    // Runs 计算书… over `window`. Nothing once the command has ended before its sheet is made:
    // a failure shown, or no file chosen.
    // 计算书选项 comes first, from the dialog template `optionsTemplate`.
    static std::unique_ptr<SheetRun> start(HWND window, ui::TextBoxes& boxes, FileDialogs& dialogs, int optionsTemplate,
                                           const ui::SheetMaker& make);
    // Lets a sheet still being made go: its check runs on to its end by itself, and nothing is
    // written.
    ~SheetRun();
    SheetRun(const SheetRun&) = delete;
    SheetRun& operator=(const SheetRun&) = delete;

    // Until the sheet has been written, or has failed, or was let go.
    bool running() const { return job_ != nullptr; }
    // Brings the progress window to the front, shown at once.
    void showProgress() { progress_->bringToFront(); }
    // Tab, Enter and Esc in the progress window, as in a dialog; true when used up.
    bool handleKey(const MSG& message) { return running() && progress_->handleKey(message); }

private:
    SheetRun(HWND window, FileDialogs& dialogs, std::wstring file)
        : window_(window), dialogs_(dialogs), file_(std::move(file)) {}
    void cancelPressed() override;
    LRESULT fromWork(UINT message, WPARAM wParam, LPARAM lParam) override;
    void finish();

    HWND window_;
    FileDialogs& dialogs_;
    std::wstring file_;
    std::unique_ptr<ProgressWindow> progress_;
    std::unique_ptr<ui::SheetJob> job_;  // let go before the window it posts to goes
};

}  // namespace veltrane::win32
