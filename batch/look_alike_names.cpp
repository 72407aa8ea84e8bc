#include "batch/look_alike_names.h"

#include <algorithm>
#include <array>
#include <utility>

#include "runtime/utf8.h"

namespace veltrane::batch {
namespace {

constexpr char32_t kIdeographicSpace = U'\u3000';

// Traditional to simplified, for the characters of the column names (级别, 运用, 安全系数,
// k下限, k上限, 冻深, 底高程, 工程) that have a traditional form; no dictionary is needed for the
// rest, which are the same in both.
constexpr std::array<std::pair<char32_t, char32_t>, 7> kSimplified{{
    {U'級', U'级'},
    {U'別', U'别'},
    {U'運', U'运'},
    {U'係', U'系'},
    {U'繫', U'系'},
    {U'數', U'数'},
    {U'凍', U'冻'},
}};

char32_t folded(char32_t c) {
    if (c >= U'\uFF01' && c <= U'\uFF5E') return c - U'\uFF01' + U'!';  // full-width ASCII
    if (c == kIdeographicSpace) return U' ';
    const auto simplified = std::find_if(kSimplified.begin(), kSimplified.end(),
                                         [c](const std::pair<char32_t, char32_t>& pair) { return pair.first == c; });
    return simplified == kSimplified.end() ? c : simplified->second;
}

// The length of the blank the text starts with, or 0.
std::size_t leadingBlank(std::string_view text) {
    if (text.starts_with(' ') || text.starts_with('\t')) return 1;
    if (text.starts_with("\u3000")) return std::string_view("\u3000").size();
    return 0;
}

std::size_t trailingBlank(std::string_view text) {
    if (text.ends_with(' ') || text.ends_with('\t')) return 1;
    if (text.ends_with("\u3000")) return std::string_view("\u3000").size();
    return 0;
}

}  // namespace

std::string_view withoutNameBlanks(std::string_view utf8) {
    while (const std::size_t blank = leadingBlank(utf8)) utf8.remove_prefix(blank);
    while (const std::size_t blank = trailingBlank(utf8)) utf8.remove_suffix(blank);
    return utf8;
}

std::string lookAlikeFolded(std::string_view utf8) {
    std::string out;
    while (!utf8.empty()) {
        const runtime::Utf8Character character = runtime::firstUtf8Character(utf8);
        if (character.length == 0) return out += utf8;  // not text: nothing more to fold
        runtime::appendUtf8(folded(character.codePoint), out);
        utf8.remove_prefix(character.length);
    }
    return out;
}

}  // namespace veltrane::batch
