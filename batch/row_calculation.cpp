#include "batch/row_calculation.h"

#include "core/case_options.h"
#include "core/cell_number.h"
#include "core/quantities.h"
#include "runtime/error.h"
#include "runtime/variant.h"

namespace veltrane::batch {

bool calculateRow(const QuantityTexts& texts, const OptionTexts& options, core::ComputedCase& computed,
                  std::string& reason) {
    // Every input is stored and every derived field written afresh: nothing of the row before
    // the last one that used computed stays.
    core::Form1Fields& inputs = computed.fields;
    for (std::size_t i = 0; i < kQuantityCount; ++i) {
        const std::string_view symbol = core::kInputQuantities[i].symbol;
        // Unlike a box, a cell shows nobody what was read: an empty cell is an error, not a
        // silent 0.
        if (texts[i].empty()) {
            reason.assign(symbol);
            reason += " 列为空";
            return false;
        }
        double value = 0.0;
        if (!core::readCellNumber(symbol, texts[i], value, reason)) return false;
        inputs.*core::kInputQuantities[i].field = runtime::Variant::fromDouble(value);
    }

    computed.options = {};
    for (std::size_t i = 0; i < kOptionalCount; ++i)
        if (reason = core::readOptionalInput(computed.options, core::kOptionalInputs[i], options[i]); !reason.empty())
            return false;
    if (reason = core::crossCheck(computed.options); !reason.empty()) return false;

    try {
        core::computeCase(computed);
    } catch (const runtime::RuntimeError& error) {
        reason = error.numberAndMessage();
        return false;
    }
    return true;
}

}  // namespace veltrane::batch
