#include <vector>

#include "core/case_options.h"
#include "core/elevations.h"
#include "core/quantities.h"
#include "sheet/case_sections.h"
#include "sheet/html_text.h"
#include "sheet/rounded_numbers.h"

namespace veltrane::sheet {
namespace {

// One quantity of the table, its cells as markup.
struct Item {
    std::string symbol;
    std::string name;
    std::string value;
    std::string unit;
    std::string elevation;                   // for a level, with the foundation's elevation given
    std::string_view valueClass = "number";  // "number typed" for a failed case's text
};

std::string markup(void (*append)(std::string&, std::string_view), std::string_view text) {
    std::string out;
    append(out, text);
    return out;
}

// A table's header for an optional input: a Latin one ("Gs", "k下限") set as a symbol, a
// Chinese one ("级别") left to the name beside it.
std::string optionalSymbol(std::string_view header) {
    return static_cast<unsigned char>(header.front()) < 0x80 ? markup(appendSymbol, header) : std::string();
}

std::string optionalValue(const core::CaseOptions& o, std::size_t i) {
    const auto shown = [](const std::optional<double>& value) {
        return value ? textOf(appendNumber, *value) : std::string();
    };
    switch (i) {
    case 0:
        return o.grade ? std::to_string(*o.grade) : std::string();
    case 1:
        return o.operation == core::Operation::Normal ? "正常" : "非常";
    case 2:
        return shown(o.Gs);
    case 3:
        return shown(o.n);
    case 4:
        return textOf(appendNumber, o.safetyFactor);
    case 5:
        return shown(o.kLow);
    case 6:
        return shown(o.kHigh);
    case 7:
        return shown(o.frostDepth);
    case 8:
        return shown(o.foundationElevation);
    default:
        return shown(o.measuredDischarge);
    }
}

// The levels among the ten inputs, by their symbol.
std::string elevationOf(const core::InputQuantity& quantity, const std::optional<core::LevelElevations>& levels) {
    if (!levels) return {};
    const std::string_view s = quantity.symbol;
    const double* level = s == "H1"   ? &levels->reservoir
                          : s == "H2" ? &levels->tailwater
                          : s == "Hd" ? &levels->crest
                          : s == "h"  ? &levels->drainTop
                                      : nullptr;
    if (!level) return {};
    std::string out;
    appendElevation(out, *level);
    return out;
}

void appendItem(std::string& out, const Item* item, bool withElevations) {
    if (!item) {
        out += withElevations ? "<td colspan=\"5\"></td>" : "<td colspan=\"4\"></td>";
        return;
    }
    cell(out, "symbol");
    out += item->symbol + "</td>";
    cell(out, "name");
    out += item->name + "</td>";
    cell(out, item->valueClass);
    out += item->value;
    out += "</td>";
    cell(out, "unit");
    out += item->unit + "</td>";
    if (withElevations) {
        cell(out, "number elevation");
        out += item->elevation + "</td>";
    }
}

// Two quantities a row, the first column read down before the second.
void appendItems(std::string& out, const std::vector<Item>& items, bool withElevations) {
    out += "<table class=\"inputs\"><thead><tr>";
    for (int half = 0; half < 2; ++half) {
        out += "<th>符号</th><th>名称</th><th class=\"number\">数值</th><th>单位</th>";
        if (withElevations) out += "<th class=\"number\">高程 (m)</th>";
    }
    out += "</tr></thead><tbody>\n";
    const std::size_t rows = (items.size() + 1) / 2;
    for (std::size_t row = 0; row < rows; ++row) {
        out += "<tr>";
        appendItem(out, &items[row], withElevations);
        appendItem(out, row + rows < items.size() ? &items[row + rows] : nullptr, withElevations);
        out += "</tr>\n";
    }
    out += "</tbody></table>\n";
}

}  // namespace

void inputsSection(std::string& out, const CaseRecord& record) {
    const core::Form1Fields& f = record.result.fields;
    const core::CaseOptions& options = record.result.options;
    const std::optional<core::LevelElevations> levels =
        record.computed ? core::levelElevations(f, options) : std::nullopt;

    std::vector<Item> items;
    for (std::size_t i = 0; i < core::kInputQuantities.size(); ++i) {
        const core::InputQuantity& quantity = core::kInputQuantities[i];
        Item item{markup(appendSymbol, quantity.symbol),
                  markup(appendText, quantity.name),
                  {},
                  markup(appendUnit, quantity.unit),
                  elevationOf(quantity, levels)};
        if (record.computed) {
            item.value = textOf(appendNumber, (f.*quantity.field).toDouble());
        } else {
            item.valueClass = "number typed";
            appendShown(item.value, record.typed[i]);
            if (record.typed[i].shortened) appendShortenedNote(item.value);
        }
        items.push_back(std::move(item));
    }
    // The optional inputs that were given (运用 and 安全系数 always are, by their defaults) in
    // the table; those not given named in one line beneath it.
    std::string missing;
    if (record.computed) {
        for (std::size_t i = 0; i < core::kOptionalInputs.size(); ++i) {
            const core::OptionalInput& input = core::kOptionalInputs[i];
            std::string value = optionalValue(options, i);
            if (value.empty()) {
                missing += missing.empty() ? "" : "、";
                appendText(missing, input.name);
                continue;
            }
            items.push_back({optionalSymbol(input.symbol),
                             markup(appendText, input.name),
                             value,
                             markup(appendUnit, input.unit),
                             {}});
        }
    }
    appendItems(out, items, levels.has_value());
    if (missing.empty()) return;
    out += "<p class=\"case-note\">未给出：";
    out += missing;
    out += "（依赖它们的校核为“未校核”）。</p>\n";
}

}  // namespace veltrane::sheet
