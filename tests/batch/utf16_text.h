#pragma once
// Tables as Excel's "Unicode 文本" writes them: UTF-16 with its mark, written out here unit by
// unit, independently of the program's own encoder.

#include <string>
#include <string_view>

#include "files/utf16.h"

namespace veltrane::batch::testing {

inline std::string utf16Bytes(std::u16string_view text, files::Utf16Order order) {
    const bool little = order == files::Utf16Order::littleEndian;
    std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
    for (char16_t unit : text) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        (bytes += little ? low : high) += little ? high : low;
    }
    return bytes;
}

}  // namespace veltrane::batch::testing
