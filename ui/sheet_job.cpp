#include "ui/sheet_job.h"

#include <mutex>
#include <thread>
#include <utility>

namespace veltrane::ui {

// What the job's thread and the window share: the thread may outlive the window.
struct SheetJob::Shared {
    std::mutex mutex;
    std::function<void()> ended;  // empty once the window has let go
    SheetOutcome outcome;
};

SheetJob::SheetJob(SheetMaker make, const SheetCase& sheetCase, std::function<void()> ended)
    : shared_(std::make_shared<Shared>()) {
    shared_->ended = std::move(ended);
    std::thread([shared = shared_, make = std::move(make), sheetCase] {
        SheetOutcome made = makeSheet(make, sheetCase);
        // Under the lock: a window letting go waits until its message has been posted.
        const std::lock_guard lock(shared->mutex);
        shared->outcome = std::move(made);
        if (shared->ended) shared->ended();
    }).detach();
}

SheetJob::~SheetJob() {
    const std::lock_guard lock(shared_->mutex);
    shared_->ended = nullptr;
}

SheetOutcome SheetJob::outcome() {
    const std::lock_guard lock(shared_->mutex);
    return std::move(shared_->outcome);
}

}  // namespace veltrane::ui
