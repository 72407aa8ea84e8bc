#include "ui/sheet_command.h"

#include <new>
#include <stdexcept>

#include "files/local_date.h"
#include "sheet/calculation_sheet.h"
#include "ui/window_description.h"

namespace veltrane::ui {

std::string sheetOfCase(const core::ComputedCase& computed) {
    return sheet::sheetOfOneCase(computed, kVersionText, files::todaysLocalDate());
}

SheetOutcome makeSheet(const SheetMaker& make, const core::ComputedCase& computed) noexcept {
    try {
        return {make(computed)};
    } catch (const std::bad_alloc&) {
        return {{}, kSheetOutOfMemory};
    } catch (const std::length_error&) {
        // A mesh asked for more elements than a vector can hold: memory, as the engineer sees it.
        return {{}, kSheetOutOfMemory};
    } catch (...) {
        return {{}, kSheetInternalError};
    }
}

}  // namespace veltrane::ui
