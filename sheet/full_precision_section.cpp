#include <cmath>
#include <optional>

#include "core/derived_quantities.h"
#include "core/elevations.h"
#include "runtime/currency.h"
#include "sheet/case_sections.h"
#include "sheet/html_text.h"
#include "sheet/observed_comparison.h"

namespace veltrane::sheet {
namespace {

// One value: its name as markup, then the value in its shortest form and its unit.
class Entries {
public:
    explicit Entries(std::string& out) : out_(out) {}

    void add(const std::string& name, double value, std::string_view unit = {}) {
        open(name);
        appendNumber(out_, value);
        close(unit);
    }
    void add(const std::string& name, runtime::Currency value, std::string_view unit) {
        open(name);
        out_ += runtime::currencyToUtf8(value);
        close(unit);
    }

    // One coordinate of every station, from the upstream face to x = Le, in one entry.
    void addStations(const std::string& coordinate,
                     const std::array<core::SeepageStation, core::kSeepageLineSteps + 1>& stations,
                     double core::SeepageStation::*member) {
        open("测点 " + coordinate);
        for (std::size_t i = 0; i < stations.size(); ++i) {
            if (i > 0) out_ += "</span>, <span class=\"full\">";
            appendNumber(out_, stations[i].*member);
        }
        close("m");
    }

private:
    void open(const std::string& name) { out_ += "<li>" + name + " = <span class=\"full\">"; }
    void close(std::string_view unit) {
        out_ += "</span>";
        if (!unit.empty()) {
            out_ += " ";
            appendUnit(out_, unit);
        }
        out_ += "</li>";
    }

    std::string& out_;
};

std::string formula(std::string_view text) {
    std::string out;
    appendFormula(out, text);
    return out;
}

}  // namespace

void fullPrecisionSection(std::string& out, const CaseRecord& record) {
    const core::ComputedCase& computed = record.result;
    const core::CaseReview& review = record.review;
    out += "<ul class=\"full-precision\">";
    Entries entries(out);
    for (std::size_t i = 0; i < core::kDerivedCount; ++i) {
        const core::DerivedQuantity& quantity = core::kDerivedQuantities[i];
        const std::string name = formula(quantity.symbol.empty() ? quantity.formula : quantity.symbol);
        if (const double* value = std::get_if<double>(&computed.values[i]))
            entries.add(name, *value, quantity.unit);
        else
            entries.add(name, std::get<runtime::Currency>(computed.values[i]), quantity.unit);
    }
    entries.add("<i>J̄</i>", review.meanGradient);
    entries.add("<i>J</i>", review.exitGradient);
    if (review.drainFace.error == core::GeometryError::None) {
        entries.add("交点 <i>x</i>", review.drainFace.x, "m");
        entries.add("交点 <i>y</i>", review.drainFace.y, "m");
    }
    for (const core::DesignCheckResult& result : review.designChecks) {
        const std::string_view title = core::kDesignCheckDescriptions[static_cast<std::size_t>(result.check)].title;
        for (const core::CheckNumber& number : result.numbers) {
            if (number.name.empty()) break;
            std::string name;
            appendText(name, title);
            name += " ";
            appendCheckNumberName(name, number.name);
            entries.add(name, number.value);
        }
    }
    const auto range = [&](std::string_view end, const std::optional<core::DischargeAtK>& at) {
        if (!at || at->error != 0) return;
        std::string k = "<i>k</i><sub>";
        k += end;
        k += "</sub> 时 ";
        entries.add(k + "<i>q</i>", at->q, "10^-8 m^2/s");
        entries.add(k + "<i>Q</i>", at->Q, "10^-8 m^3/s");
    };
    range("下限", review.kRange.low);
    range("上限", review.kRange.high);
    entries.addStations("<i>x</i>", review.seepageLine, &core::SeepageStation::x);
    entries.addStations("<i>y</i>", review.seepageLine, &core::SeepageStation::y);
    if (const std::optional<core::LevelElevations> levels = core::levelElevations(computed.fields, computed.options)) {
        entries.add("▽上游水位", levels->reservoir, "m");
        entries.add("▽下游水位", levels->tailwater, "m");
        entries.add("▽坝顶", levels->crest, "m");
        entries.add("▽排水体顶", levels->drainTop, "m");
        entries.add("▽" + formula("x = Le") + " 处浸润线", levels->lineAtLe, "m");
    }
    const BackCalculation back = backCalculation(record);
    if (back.formula) entries.add("<i>k</i><sub>反算</sub>", *back.formula, "10^-8 m/s");
    if (back.fem) entries.add("<i>k</i><sub>反算</sub>（有限元）", *back.fem, "10^-8 m/s");
    for (const RecordedReading& reading : record.readings) {
        const ReadingAgainstLines against = againstLines(record, reading);
        std::string name;
        appendShown(name, reading.name);
        if (!std::isnan(against.formula)) entries.add(name + " 处公式浸润线", against.formula, "m");
        if (against.fem && !std::isnan(against.fem->height))
            entries.add(name + " 处有限元浸润线", against.fem->height, "m");
    }
    out += "</ul>\n";
}

}  // namespace veltrane::sheet
