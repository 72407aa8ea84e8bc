#include "ui/sheet_options.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "core/cell_number.h"

namespace veltrane::ui {
namespace {

// What the dialog adds to each input the batch reads: its caption with an access key, and the
// name it is remembered under. Unit, requirement and default are the batch's own.
struct OwnPart {
    std::string_view symbol;
    std::string_view caption;
    std::string_view remembered;
};

// In the order of core::kOptionalInputs; a test fails while an input the batch reads has no
// row here.
constexpr std::array<OwnPart, 12> kOwnParts{{
    {"级别", "级别(&G)", "grade"},
    {"工况", "计算工况(&W)", "levelCase"},
    {"运用", "运用条件(&O)", "operation"},
    {"地区", "坝址地区(&R)", "region"},
    {"Gs", "土粒比重 Gs(&S)", "Gs"},
    {"n", "孔隙率 n(&N)", "n"},
    {"安全系数", "安全系数(&F)", "safetyFactor"},
    {"k下限", "k 下限(&L)", "kLow"},
    {"k上限", "k 上限(&H)", "kHigh"},
    {"冻深", "冻结深度(&D)", "frostDepth"},
    {"底高程", "坝基底面高程(&E)", "foundationElevation"},
    {"实测渗流量", "实测渗流量(&Q)", "measuredDischarge"},
}};

std::vector<SheetOptionField> describeFields() {
    std::vector<SheetOptionField> fields{
        {"工程", "工程(&P)", "", "列在计算书每页的标题栏；不填：不列", "project", &SheetOptions::project},
        {"名称", "算例名称(&M)", "", "计算书页首的标题；不填：工况 1", "label", &SheetOptions::label},
    };
    for (const OwnPart& own : kOwnParts) {
        const auto input = std::find_if(core::kOptionalInputs.begin(), core::kOptionalInputs.end(),
                                        [&](const core::OptionalInput& in) { return in.symbol == own.symbol; });
        if (input == core::kOptionalInputs.end()) throw std::logic_error("计算书选项 names an input nobody reads");
        std::string hint(input->requirement.empty() ? "任意数" : input->requirement);
        (hint += "；不填：") += input->whenEmpty;
        fields.push_back({own.symbol, own.caption, input->unit, std::move(hint), own.remembered, nullptr,
                          static_cast<std::size_t>(input - core::kOptionalInputs.begin())});
    }
    return fields;
}

// "级别 列应为 1～5 的整数" beside the field 级别 says "应为 1～5 的整数"; "Gs 列：6 溢出", "6 溢出".
std::string besideField(const std::string& reason, std::string_view symbol) {
    for (std::string_view column : {" 列：", " 列"}) {
        const std::string named = std::string(symbol) + std::string(column);
        if (reason.starts_with(named)) return reason.substr(named.size());
    }
    return reason;
}

}  // namespace

std::span<const SheetOptionField> sheetOptionFields() {
    static const std::vector<SheetOptionField> fields = describeFields();
    return fields;
}

bool SheetOptionsReading::ok() const {
    return std::all_of(reasons.begin(), reasons.end(), [](const std::string& reason) { return reason.empty(); });
}

SheetOptionsReading readSheetOptions(std::span<const std::string> texts) {
    const std::span<const SheetOptionField> fields = sheetOptionFields();
    SheetOptionsReading reading;
    reading.reasons.resize(fields.size());
    for (std::size_t i = 0; i < fields.size() && i < texts.size(); ++i) {
        const SheetOptionField& field = fields[i];
        if (field.text != nullptr) {
            reading.options.*field.text = core::withoutBlanks(texts[i]);
            continue;
        }
        const core::OptionalInput& input = core::kOptionalInputs[field.optional];
        reading.reasons[i] =
            besideField(core::readOptionalInput(reading.options.options, input, texts[i]), input.symbol);
    }
    if (const std::string reason = core::crossCheck(reading.options.options); !reason.empty()) {
        std::size_t beside = fields.size() - 1;
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (fields[i].text == nullptr && reason.find(fields[i].symbol) != std::string::npos) beside = i;
        if (reading.reasons[beside].empty()) reading.reasons[beside] = reason;
    }
    return reading;
}

}  // namespace veltrane::ui
