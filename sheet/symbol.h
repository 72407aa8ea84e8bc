#pragma once
// How a quantity's symbol is set, in the sheet's tables and in its drawing alike: a name in
// italics and, lowered after it, an index. H1, Hd and a0 carry an index (1, d, 0); in dL the
// upper-case L is part of the name, which is the distance d over the length L.

#include <string_view>

namespace veltrane::sheet {

struct SymbolParts {
    std::string_view name;   // "H", "dL", "k"
    std::string_view index;  // "1", "d", "" for none
};

// The first letter is the name; what follows is an index unless it starts with an upper-case
// letter, which belongs to the name.
constexpr SymbolParts splitSymbol(std::string_view symbol) {
    if (symbol.size() < 2 || (symbol[1] >= 'A' && symbol[1] <= 'Z')) return {symbol, {}};
    return {symbol.substr(0, 1), symbol.substr(1)};
}

}  // namespace veltrane::sheet
