#pragma once
// 批量计算… on Windows: one table run beside its table on a thread of its own, the window
// usable meanwhile. The question before replacing files comes over the window; a run that
// lasts longer than a moment shows a progress window with 取消, which stops it with no file
// left behind; a summary box ends it (table_summary_box.h).

#include <windows.h>

#include <atomic>
#include <memory>
#include <span>
#include <string>
#include <thread>

#include "batch/table_beside.h"
#include "win32/file_dialogs.h"
#include "win32/progress_window.h"

namespace veltrane::win32 {

inline constexpr wchar_t kTableProgressTitle[] = L"批量计算";

class TableRun : private batch::TableBesideListener, private ProgressWindow::Owner {
public:
    // Starts running `table` over `window`. Nothing when the system refuses the progress
    // window or the run's thread (the thread's last error says why).
    static std::unique_ptr<TableRun> start(HWND window, const std::wstring& table, FileDialogs& dialogs);
    // Stops a run still going and waits for it: nothing is left behind.
    ~TableRun() override;
    TableRun(const TableRun&) = delete;
    TableRun& operator=(const TableRun&) = delete;

    // Until its end is shown: the summary box, or nothing for a run stopped or refused.
    bool running() const { return !ended_; }
    // Brings the progress window to the front, shown at once.
    void showProgress();
    // Tab, Enter and Esc in the progress window, as in a dialog; true when used up.
    bool handleKey(const MSG& message) { return progress_ && progress_->handleKey(message); }

private:
    TableRun(HWND window, FileDialogs& dialogs) : window_(window), dialogs_(dialogs) {}
    void cancelPressed() override;
    LRESULT fromWork(UINT message, WPARAM wParam, LPARAM lParam) override;
    void finish();

    // Asked on the run's thread.
    bool mayReplace(std::span<const std::string> existingUtf8) override;
    void progressed(double share) override { progress_->setShare(share); }
    bool cancelRequested() override { return cancelled_; }

    HWND window_;
    FileDialogs& dialogs_;
    std::wstring table_;
    std::unique_ptr<ProgressWindow> progress_;
    std::atomic<bool> cancelled_ = false;
    std::atomic<bool> done_ = true;  // no run's thread going
    bool ended_ = true;              // no run that the window has not yet seen end
    batch::BesideSummary summary_;   // the run's thread writes it before done_
    std::thread thread_;
};

}  // namespace veltrane::win32
