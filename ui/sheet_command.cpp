#include "ui/sheet_command.h"

#include <new>
#include <stdexcept>
#include <utility>

#include "files/local_date.h"
#include "sheet/calculation_sheet.h"
#include "ui/window_description.h"

namespace veltrane::ui {

SheetCase sheetCase(core::ComputedCase computed, SheetOptions options) {
    computed.options = options.options;
    return {computed, std::move(options.label), std::move(options.project)};
}

std::string sheetOfCase(const SheetCase& sheetCase) {
    return sheet::sheetOfOneCase(sheetCase.computed, kVersionText, files::todaysLocalDate(), sheetCase.label,
                                 sheetCase.project);
}

SheetOutcome makeSheet(const SheetMaker& make, const SheetCase& sheetCase) noexcept {
    try {
        return {make(sheetCase)};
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
