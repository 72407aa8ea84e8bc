#pragma once
// 计算书…'s sheet made on a thread of its own, so that the window stays usable while the
// finite-element check runs. The check cannot be interrupted: a job the window lets go of
// (取消, or the window closing) runs on to its end by itself and its sheet is dropped, so
// that neither the window nor the program's end waits for it.

#include <functional>
#include <memory>

#include "core/computed_case.h"
#include "ui/sheet_command.h"

namespace veltrane::ui {

class SheetJob {
public:
    // Starts making the case's sheet. `ended` is called once, on the job's thread, when the
    // sheet is made or has failed, unless the job was let go of first; it should do no more
    // than tell the window (post it a message), which then takes the outcome. Throws
    // std::system_error when the system gives no thread.
    SheetJob(SheetMaker make, const SheetCase& sheetCase, std::function<void()> ended);
    // Lets go of the job: `ended` is not called from now on.
    ~SheetJob();
    SheetJob(const SheetJob&) = delete;
    SheetJob& operator=(const SheetJob&) = delete;

    // Once `ended` was called: the sheet, or why there is none.
    SheetOutcome outcome();

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

}  // namespace veltrane::ui
