#pragma once
// The ten quantities a table must have, named in its header by their symbols (the window's
// labels write them too), the optional columns it may have (core::kOptionalInputs and 工程),
// and where each one stands among the table's columns.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>

#include "batch/csv_reader.h"
#include "batch/file_messages.h"
#include "core/case_options.h"
#include "core/cell_number.h"
#include "core/derived_quantities.h"
#include "core/quantities.h"

namespace veltrane::batch {

// In core::kInputQuantities order, which is also the order rows are checked in: a row with
// several unreadable fields names the first of them.
inline constexpr std::size_t kQuantityCount = core::kInputQuantities.size();
// In core::kOptionalInputs order, which is also the order their cells are checked in.
inline constexpr std::size_t kOptionalCount = std::tuple_size_v<decltype(core::kOptionalInputs)>;
// The project a case belongs to: text, shown on the case's page, not read into the options.
inline constexpr std::string_view kProjectColumnName = "工程";

// The derived quantities the program adds after the table's own columns, by their place in
// core::kDerivedQuantities: those marked as table columns, in its order.
// (std::count_if: the page's C++ library, libc++ 13, has no std::ranges::count.)
inline constexpr std::size_t kValueColumnCount =
    static_cast<std::size_t>(std::count_if(core::kDerivedQuantities.begin(), core::kDerivedQuantities.end(),
                                           [](const core::DerivedQuantity& quantity) { return quantity.tableColumn; }));
inline constexpr std::array<std::size_t, kValueColumnCount> kValueColumns = [] {
    std::array<std::size_t, kValueColumnCount> columns{};
    std::size_t next = 0;
    for (std::size_t i = 0; i < core::kDerivedCount; ++i)
        if (core::kDerivedQuantities[i].tableColumn) columns[next++] = i;
    return columns;
}();

// The names of the columns the program adds: the values' symbols, then the error column.
inline constexpr std::string_view kErrorColumnName = "error";
inline constexpr std::array<std::string_view, kValueColumnCount + 1> kDerivedColumnNames = [] {
    std::array<std::string_view, kValueColumnCount + 1> names{};
    for (std::size_t i = 0; i < kValueColumnCount; ++i) names[i] = core::kDerivedQuantities[kValueColumns[i]].symbol;
    names.back() = kErrorColumnName;
    return names;
}();

inline constexpr std::size_t kNoColumn = static_cast<std::size_t>(-1);

struct QuantityColumns {
    std::array<std::size_t, kQuantityCount> column{};    // core::kInputQuantities[i] is column[i]
    std::array<std::size_t, kOptionalCount> optional{};  // core::kOptionalInputs[i]; kNoColumn: none
    std::size_t project = kNoColumn;                     // 工程
    std::size_t columnCount = 0;                         // of the whole table
    // The first column that is neither a quantity nor an optional column, whose field names
    // the case; else 工况; kNoColumn: none.
    std::size_t label = kNoColumn;
};

// "H1 H2 Hd m1 m2 h m b k L": the symbols the header must hold, for messages.
std::string quantitySymbols();

// "H1, H2, Hd" is how a hand-typed header often looks: its names are read without blanks too.
using core::withoutBlanks;

// Names match exactly, case and all, once blanks around them (full-width ones too) are set
// aside; a GBK header's names are compared as the text they stand for. A quantity that is
// missing, any column the program reads that is named twice, and a name that differs from
// one of them only in traditional characters or full-width letters raise RunError.
QuantityColumns findQuantityColumns(const Record& header, TextEncoding encoding);

}  // namespace veltrane::batch
