#pragma once
// A sheet maker for the windows' 计算书… as a long finite-element check makes it: held back
// until the test lets it go, then the real sheet.

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "ui/sheet_command.h"

namespace veltrane::testing {

class HeldSheetMaker {
public:
    HeldSheetMaker() = default;
    HeldSheetMaker(const HeldSheetMaker&) = delete;
    HeldSheetMaker& operator=(const HeldSheetMaker&) = delete;
    // A maker let go of is never left waiting.
    ~HeldSheetMaker() { letGo(); }

    // The maker holds its copy of the state: it may run on after the test.
    ui::SheetMaker maker() const {
        return [state = state_](const ui::SheetCase& sheetCase) {
            state->started = true;
            while (!state->letGo) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return ui::sheetOfCase(sheetCase);
        };
    }
    bool started() const { return state_->started; }
    void letGo() { state_->letGo = true; }

private:
    struct State {
        std::atomic<bool> started = false;
        std::atomic<bool> letGo = false;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace veltrane::testing
