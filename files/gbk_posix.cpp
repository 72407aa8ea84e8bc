// GBK by iconv's tables for code page 936.

#include <iconv.h>

#include "files/gbk_native.h"
#include "files/text_encoding.h"

namespace veltrane::files {
namespace {

// The text from one encoding to the other in room for `room` bytes; none when it cannot be
// converted whole.
std::optional<std::string> convert(const char* to, const char* from, std::string_view text, std::size_t room) {
    const iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string converted(room, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* out = converted.data();
    std::size_t outLeft = converted.size();
    const std::size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    if (result == static_cast<std::size_t>(-1) || inLeft != 0) return std::nullopt;
    converted.resize(converted.size() - outLeft);
    return converted;
}

}  // namespace

std::optional<std::string> gbkFromUtf8(std::string_view utf8) {
    // GBK never takes more bytes than UTF-8 for the same text.
    return convert("CP936", "UTF-8", utf8, utf8.size());
}

std::optional<std::string> utf8FromWholeGbk(std::string_view gbk) {
    // Each byte of GBK takes at most three in UTF-8: the euro sign's single 0x80 takes three.
    return convert("UTF-8", "CP936", gbk, gbk.size() * 3);
}

}  // namespace veltrane::files
