#pragma once
// The ten quantities a table must have, named in its header by their symbols (the window's
// labels write them too), and where each one stands among the table's columns.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "batch/csv_reader.h"
#include "core/quantities.h"

namespace veltrane::batch {

// In core::kInputQuantities order, which is also the order rows are checked in: a row with
// several unreadable fields names the first of them.
inline constexpr std::size_t kQuantityCount = core::kInputQuantities.size();

// The columns the program adds after the table's own.
inline constexpr std::array<std::string_view, 6> kDerivedColumnNames{"Lb", "dL", "Le", "a0", "Q", "error"};

struct QuantityColumns {
    std::array<std::size_t, kQuantityCount> column{};  // core::kInputQuantities[i] is column[i]
    std::size_t columnCount = 0;                       // of the whole table
};

// "H1 H2 Hd m1 m2 h m b k L": the symbols the header must hold, for messages.
std::string quantitySymbols();

// Names match exactly, case and all, once blanks around them are set aside. A quantity that
// is missing or named twice raises RunError.
QuantityColumns findQuantityColumns(const Record& header);

}  // namespace veltrane::batch
