// Any text, as UTF-16 and as UTF-8: the reader either gives a finite Double that survives a
// round trip through its own text, or raises the overflow error; it never reads out of bounds.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime/error.h"
#include "runtime/number_text.h"

using namespace veltrane::runtime;

namespace {

void check(double value) {
    if (!std::isfinite(value)) std::abort();
    const double back = textToDouble(doubleToText(value));
    if (back != value) std::abort();  // −0 reads back as 0, which compares equal
}

template <class Text>
void readAndCheck(Text text) {
    try {
        const ScannedNumber scanned = scanNumber(text);
        if (scanned.consumed > text.size()) std::abort();
        if (!scanned.hasDigits && scanned.value != 0.0) std::abort();
        check(scanned.value);
    } catch (const RuntimeError& e) {
        if (e.number() != kOverflow) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    readAndCheck(std::string_view(reinterpret_cast<const char*>(data), size));
    std::u16string units(size / 2, u'\0');
    std::memcpy(units.data(), data, units.size() * 2);
    readAndCheck(std::u16string_view(units));
    if (size == sizeof(double)) {
        double value;
        std::memcpy(&value, data, sizeof value);
        if (std::isfinite(value)) check(value);
    }
    return 0;
}
