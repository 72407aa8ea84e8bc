#include "sheet/html_text.h"

#include <cmath>

#include "runtime/number_text.h"
#include "runtime/utf8.h"
#include "sheet/symbol.h"

namespace veltrane::sheet {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the UTF-8 character at the start of text that a page may show, or 0: no C1
// controls and not the two non-characters XML forbids.
std::size_t sequenceLength(std::string_view text) {
    const runtime::Utf8Character character = runtime::firstUtf8Character(text);
    const char32_t c = character.codePoint;
    if ((c >= 0x80 && c <= 0x9F) || c == 0xFFFE || c == 0xFFFF) return 0;
    return character.length;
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
