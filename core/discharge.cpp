#include "core/discharge.h"

#include "core/discharge_steps.h"

namespace veltrane::core {

void CalculateDischarge(Form1Fields& fields) {
    evaluateDischarge(fields, [](int, double) {});
}

}  // namespace veltrane::core
