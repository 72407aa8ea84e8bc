#include "sheet/html_text.h"

#include <cmath>

#include "runtime/number_text.h"
#include "sheet/symbol.h"

namespace veltrane::sheet {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The lead bytes of multi-byte UTF-8 sequences: the bits that mark them, how many bytes the
// sequence has, and the lowest code point it may carry (anything lower is an overlong form).
struct LeadByte {
    unsigned char mask;
    unsigned char marker;
    std::size_t length;
    unsigned long lowest;
};
constexpr LeadByte kLeadBytes[] = {{0xE0, 0xC0, 2, 0x80}, {0xF0, 0xE0, 3, 0x800}, {0xF8, 0xF0, 4, 0x10000}};

// The length of the well-formed UTF-8 sequence at the start of text, or 0.
std::size_t sequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    if (byte(0) < 0x80) return 1;
    for (const LeadByte& lead : kLeadBytes) {
        if ((byte(0) & lead.mask) != lead.marker) continue;
        if (text.size() < lead.length) return 0;
        unsigned long codePoint = byte(0) & static_cast<unsigned char>(~lead.mask);
        for (std::size_t i = 1; i < lead.length; ++i) {
            if (!isContinuation(byte(i))) return 0;
            codePoint = (codePoint << 6) | (byte(i) & 0x3F);
        }
        const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
        if (codePoint < lead.lowest || codePoint > 0x10FFFF || surrogate) return 0;
        // C1 controls and the two non-characters XML forbids.
        if ((codePoint >= 0x80 && codePoint <= 0x9F) || codePoint == 0xFFFE || codePoint == 0xFFFF) return 0;
        return lead.length;
    }
    return 0;
}

// The entity for a character HTML gives a meaning, or nothing.
std::string_view entity(char c) {
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return "&quot;";
    default:
        return {};
    }
}

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "^-8", "^3" at the start of text: the raised part, written as a superscript; returns its length.
std::size_t appendPower(std::string& out, std::string_view text) {
    std::size_t end = 1;
    if (end < text.size() && text[end] == '-') ++end;
    while (end < text.size() && isDigit(text[end])) ++end;
    out += "<sup>";
    for (std::size_t i = 1; i < end; ++i) {
        if (text[i] == '-')
            out += "\xE2\x88\x92";  // − MINUS SIGN
        else
            out += text[i];
    }
    out += "</sup>";
    return end;
}

}  // namespace

void appendText(std::string& out, std::string_view text) {
    while (!text.empty()) {
        const char c = text.front();
        const std::size_t length = sequenceLength(text);
        const bool control = static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r';
        if (length == 0 || control || c == 0x7F) {
            out += kReplacement;
            text.remove_prefix(length == 0 ? 1 : length);
            continue;
        }
        const std::string_view replacement = entity(c);
        if (replacement.empty())
            out.append(text.data(), length);
        else
            out += replacement;
        text.remove_prefix(length);
    }
}

void appendNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "超出范围";
        return;
    }
    char text[runtime::kMaxDoubleTextLength];
    out.append(text, runtime::formatDouble(text, value));
}

void appendSymbol(std::string& out, std::string_view symbol) {
    const SymbolParts parts = splitSymbol(symbol);
    // Each letter of the name in italics of its own, as a formula's letters stand.
    for (std::size_t i = 0; i < parts.name.size(); ++i) {
        out += "<i>";
        appendText(out, parts.name.substr(i, 1));
        out += "</i>";
    }
    if (parts.index.empty()) return;
    out += "<sub>";
    appendText(out, parts.index);
    out += "</sub>";
}

void appendFormula(std::string& out, std::string_view formula) {
    std::size_t i = 0;
    while (i < formula.size()) {
        if (isLetter(formula[i])) {
            std::size_t end = i + 1;
            while (end < formula.size() && (isLetter(formula[end]) || isDigit(formula[end]))) ++end;
            appendSymbol(out, formula.substr(i, end - i));
            i = end;
        } else if (formula[i] == '^') {
            i += appendPower(out, formula.substr(i));
        } else {
            std::size_t end = i + 1;
            while (end < formula.size() && !isLetter(formula[end]) && formula[end] != '^') ++end;
            appendText(out, formula.substr(i, end - i));
            i = end;
        }
    }
}

void appendUnit(std::string& out, std::string_view unit) {
    while (!unit.empty()) {
        const std::size_t power = unit.find('^');
        appendText(out, unit.substr(0, power));
        if (power == std::string_view::npos) return;
        unit.remove_prefix(power + appendPower(out, unit.substr(power)));
    }
}

}  // namespace veltrane::sheet
