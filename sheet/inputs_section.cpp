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

// An optional input as the table shows it, by its header; empty when not given. 运用 and 地区
// are always shown: the one that holds, and "（按工况）" where the 工况 chose it.
std::string optionalValue(const core::CaseOptions& o, std::string_view symbol) {
    const auto shown = [](const std::optional<double>& value) {
        return value ? textOf(appendNumber, *value) : std::string();
    };
    if (symbol == "级别") return o.grade ? std::to_string(*o.grade) : std::string();
    if (symbol == "工况") {
        std::string name;
        appendText(name, o.levelCaseName.text());
        if (o.levelCaseName.shortened()) name += "…";
        return name;
    }
    if (symbol == "运用") {
        std::string operation = core::operationOf(o) == core::Operation::Normal ? "正常" : "非常";
        if (!o.operation && o.levelCase != core::LevelCase::NotGiven) operation += "（按工况）";
        return operation;
    }
    if (symbol == "地区") return o.region == core::Region::MountainsAndHills ? "山区丘陵区" : "平原滨海区";
    if (symbol == "Gs") return shown(o.Gs);
    if (symbol == "n") return shown(o.n);
    if (symbol == "安全系数") return textOf(appendNumber, o.safetyFactor);
    if (symbol == "k下限") return shown(o.kLow);
    if (symbol == "k上限") return shown(o.kHigh);
    if (symbol == "冻深") return shown(o.frostDepth);
    if (symbol == "底高程") return shown(o.foundationElevation);
    return shown(o.measuredDischarge);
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
            // Soil reports give k in cm/s.
            if (quantity.symbol == "k") {
                item.unit += "（";
                appendCentimetresPerSecond(item.unit, f.k.toDouble());
                item.unit += " cm/s）";
            }
        } else {
            item.valueClass = "number typed";
            appendShown(item.value, record.typed[i]);
            if (record.typed[i].shortened) appendShortenedNote(item.value);
        }
        items.push_back(std::move(item));
    }
    // The optional inputs that were given (运用, 地区 and 安全系数 always are, by their defaults)
    // in the table; those not given named in one line beneath it.
    std::string missing;
    if (record.computed) {
        for (const core::OptionalInput& input : core::kOptionalInputs) {
            std::string value = optionalValue(options, input.symbol);
            if (value.empty()) {
                missing += missing.empty() ? "" : "、";
                appendText(missing, input.name);
                continue;
            }
            std::string unit = markup(appendUnit, input.unit);
            if (input.symbol == "k下限" || input.symbol == "k上限") {
                unit += "（";
                appendCentimetresPerSecond(unit, input.symbol == "k下限" ? *options.kLow : *options.kHigh);
                unit += " cm/s）";
            }
            items.push_back({optionalSymbol(input.symbol), markup(appendText, input.name), value, unit, {}});
        }
    }
    appendItems(out, items, levels.has_value());
    if (missing.empty()) return;
    out += "<p class=\"case-note\">未给出：";
    out += missing;
    out += "（依赖它们的校核为“未校核”）。</p>\n";
}

}  // namespace veltrane::sheet
