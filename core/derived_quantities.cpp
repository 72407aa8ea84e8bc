#include "core/derived_quantities.h"

namespace veltrane::core {

DerivedValues derivedValues(const Form1Fields& f) {
    DerivedValues values;
    for (std::size_t i = 0; i < kDerivedCount; ++i) values[i] = kDerivedQuantities[i].value(f);
    return values;
}

}  // namespace veltrane::core
