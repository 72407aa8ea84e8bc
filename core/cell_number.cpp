#include "core/cell_number.h"

#include "runtime/error.h"
#include "runtime/number_text.h"

namespace veltrane::core {

bool readCellNumber(std::string_view column, std::string_view text, double& value, std::string& reason) {
    runtime::ScannedNumber number;
    try {
        number = runtime::scanNumber(text);
    } catch (const runtime::RuntimeError& error) {
        reason.assign(column);
        reason += " 列：";
        reason += error.numberAndMessage();
        return false;
    }
    if (!number.onlyNumber) {
        reason.assign(column);
        reason += " 列不是数字";
        return false;
    }
    value = number.value;
    return true;
}

}  // namespace veltrane::core
