#include "win32/table_run.h"

#include <system_error>

#include "files/wide_text.h"
#include "win32/table_summary_box.h"

namespace veltrane::win32 {
namespace {

// What the run's thread sends the progress window.
constexpr UINT kAskReplace = kFirstWorkMessage;  // lParam: the files there already; TRUE replaces them
constexpr UINT kFinished = kFirstWorkMessage + 1;

std::wstring fileNameOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::unique_ptr<TableRun> TableRun::start(HWND window, const std::wstring& table, FileDialogs& dialogs) {
    std::unique_ptr<TableRun> run(new TableRun(window, dialogs));
    run->table_ = table;
    run->progress_ =
        ProgressWindow::create(window, kTableProgressTitle, L"正在计算 " + fileNameOf(table) + L"…", true, *run);
    if (!run->progress_) return nullptr;
    run->done_ = false;
    run->ended_ = false;
    try {
        run->thread_ = std::thread([self = run.get(), progress = run->progress_->handle()] {
            self->summary_ = batch::runTableBeside(files::narrow(self->table_), *self);
            self->done_ = true;
            PostMessageW(progress, kFinished, 0, 0);
        });
    } catch (const std::system_error&) {
        run->done_ = true;  // no thread to wait for
        run.reset();
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return run;
}

TableRun::~TableRun() {
    cancelled_ = true;
    if (progress_) progress_->destroyWindow();
    // The run's thread may be waiting for the answer to its question: take the question, now
    // to a window that is gone, so that the thread goes on to its end.
    while (!done_) {
        MSG sent;
        PeekMessageW(&sent, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_SENDMESSAGE);
    }
    if (thread_.joinable()) thread_.join();
}

void TableRun::showProgress() {
    if (ended_) return;
    progress_->bringToFront();
}

LRESULT TableRun::fromWork(UINT message, WPARAM, LPARAM lParam) {
    switch (message) {
    case kAskReplace: {
        const auto& existing = *reinterpret_cast<const std::span<const std::string>*>(lParam);
        progress_->hold();
        // No is the default: a stray Enter keeps the engineer's files.
        const int answer = MessageBoxW(window_, files::widen(batch::replaceQuestion(existing)).c_str(),
                                       kTableProgressTitle, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
        progress_->waitAMoment();
        return answer == IDYES;
    }
    case kFinished:
        finish();
        return 0;
    default:
        return 0;
    }
}

void TableRun::cancelPressed() {
    if (done_ || cancelled_) return;
    cancelled_ = true;
    progress_->sayCancelling(L"正在取消…");
}

void TableRun::finish() {
    thread_.join();
    progress_->hide();
    showTableSummary(window_, summary_, dialogs_);
    ended_ = true;
}

bool TableRun::mayReplace(std::span<const std::string> existingUtf8) {
    return SendMessageW(progress_->handle(), kAskReplace, 0, reinterpret_cast<LPARAM>(&existingUtf8)) == TRUE;
}

}  // namespace veltrane::win32
