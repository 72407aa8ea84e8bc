#include "batch/row_calculation.h"

#include "core/quantities.h"
#include "runtime/error.h"
#include "runtime/number_text.h"
#include "runtime/variant.h"

namespace veltrane::batch {

bool calculateRow(const QuantityTexts& texts, core::ComputedCase& computed, std::string& reason) {
    const auto failure = [&](std::string_view column, std::string_view why) {
        reason.assign(column);
        reason += why;
        return false;
    };
    // Every input is stored and every derived field written afresh: nothing of the row before
    // the last one that used computed stays.
    core::Form1Fields& inputs = computed.fields;
    for (std::size_t i = 0; i < kQuantityCount; ++i) {
        // Unlike a box, a cell shows nobody what was read: an empty cell or one with text
        // after its number is an error, not a silent 0 or a silently shortened number.
        if (texts[i].empty()) return failure(core::kInputQuantities[i].symbol, " 列为空");
        runtime::ScannedNumber number;
        try {
            number = runtime::scanNumber(texts[i]);
        } catch (const runtime::RuntimeError& error) {
            return failure(core::kInputQuantities[i].symbol, " 列：" + error.numberAndMessage());
        }
        if (!number.onlyNumber) return failure(core::kInputQuantities[i].symbol, " 列不是数字");
        inputs.*core::kInputQuantities[i].field = runtime::Variant::fromDouble(number.value);
    }

    try {
        core::computeCase(computed);
    } catch (const runtime::RuntimeError& error) {
        return failure("", error.numberAndMessage());
    }
    return true;
}

}  // namespace veltrane::batch
