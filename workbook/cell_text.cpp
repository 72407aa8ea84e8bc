#include "workbook/cell_text.h"

#include <charconv>
#include <cmath>

namespace veltrane::workbook {

std::optional<std::string> numberText(std::string_view stored) {
    stored = trimmed(stored);
    double value = 0;
    const auto [end, error] = std::from_chars(stored.data(), stored.data() + stored.size(), value);
    if (stored.empty() || error != std::errc() || end != stored.data() + stored.size() || !std::isfinite(value))
        return std::nullopt;
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

std::string unescaped(std::string text) {
    std::size_t at = text.find("_x");
    if (at == std::string::npos) return text;
    const auto hexDigit = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    };
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (; at != std::string::npos; at = text.find("_x", at)) {
        const bool escape = at + 7 <= text.size() && text[at + 6] == '_' && hexDigit(text[at + 2]) &&
                            hexDigit(text[at + 3]) && hexDigit(text[at + 4]) && hexDigit(text[at + 5]);
        unsigned code = 0;
        if (escape) std::from_chars(text.data() + at + 2, text.data() + at + 6, code, 16);
        // Characters of the basic plane only; a surrogate stays as written.
        if (!escape || (code >= 0xD800 && code <= 0xDFFF)) {
            at += 2;
            continue;
        }
        out.append(text, from, at - from);
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | code >> 6);
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | code >> 12);
            out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
        at += 7;
        from = at;
    }
    out.append(text, from);
    return out;
}

std::size_t utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace veltrane::workbook
