#include "core/case_options.h"

#include <cmath>

#include "core/cell_number.h"

namespace veltrane::core {
namespace {

// What each column must hold, as its reason and --help word it.
constexpr std::string_view kGrade = "应为 1～5 的整数";
constexpr std::string_view kOperation = "应为“正常”或“非常”";
constexpr std::string_view kAboveOne = "应大于 1";
constexpr std::string_view kBetweenZeroAndOne = "应大于 0 且小于 1";
constexpr std::string_view kAtLeastOne = "应不小于 1";
constexpr std::string_view kPositive = "应大于 0";
constexpr std::string_view kNotNegative = "应不小于 0";

// Reads a number as the ten quantities are read and keeps it where `accepted` holds;
// otherwise "<symbol> 列<requirement>".
template <class Store>
std::string readNumberWhere(std::string_view symbol, std::string_view text, bool (*accepted)(double),
                            std::string_view requirement, Store store) {
    double value = 0.0;
    std::string reason;
    if (!readCellNumber(symbol, text, value, reason)) return reason;
    if (!accepted(value)) return std::string(symbol) + " 列" + std::string(requirement);
    store(value);
    return {};
}

bool isGrade(double v) { return v >= 1.0 && v <= 5.0 && v == std::floor(v); }
// A cell's number is always finite: beyond the Double range it is an overflow, not a value.
bool aboveOne(double v) { return v > 1.0; }
bool betweenZeroAndOne(double v) { return v > 0.0 && v < 1.0; }
bool atLeastOne(double v) { return v >= 1.0; }
bool positive(double v) { return v > 0.0; }
bool notNegative(double v) { return v >= 0.0; }
bool anyNumber(double) { return true; }

std::string readGrade(CaseOptions& o, std::string_view text) {
    return readNumberWhere("级别", text, isGrade, kGrade, [&](double v) { o.grade = static_cast<int>(v); });
}

std::string readOperation(CaseOptions& o, std::string_view text) {
    if (text == "正常" || text == "正常运用") {
        o.operation = Operation::Normal;
    } else if (text == "非常" || text == "非常运用") {
        o.operation = Operation::Unusual;
    } else {
        return "运用 列" + std::string(kOperation);
    }
    return {};
}

std::string readGs(CaseOptions& o, std::string_view text) {
    return readNumberWhere("Gs", text, aboveOne, kAboveOne, [&](double v) { o.Gs = v; });
}

std::string readPorosity(CaseOptions& o, std::string_view text) {
    return readNumberWhere("n", text, betweenZeroAndOne, kBetweenZeroAndOne, [&](double v) { o.n = v; });
}

std::string readSafetyFactor(CaseOptions& o, std::string_view text) {
    return readNumberWhere("安全系数", text, atLeastOne, kAtLeastOne, [&](double v) { o.safetyFactor = v; });
}

std::string readKLow(CaseOptions& o, std::string_view text) {
    return readNumberWhere("k下限", text, positive, kPositive, [&](double v) { o.kLow = v; });
}

std::string readKHigh(CaseOptions& o, std::string_view text) {
    return readNumberWhere("k上限", text, positive, kPositive, [&](double v) { o.kHigh = v; });
}

std::string readFrostDepth(CaseOptions& o, std::string_view text) {
    return readNumberWhere("冻深", text, notNegative, kNotNegative, [&](double v) { o.frostDepth = v; });
}

std::string readFoundationElevation(CaseOptions& o, std::string_view text) {
    return readNumberWhere("底高程", text, anyNumber, "", [&](double v) { o.foundationElevation = v; });
}

}  // namespace

const std::array<OptionalInput, 9> kOptionalInputs{{
    {"级别", "坝的级别", "", kGrade, "未给出，依级别的校核不作", readGrade},
    {"运用", "运用条件", "", kOperation, "正常", readOperation},
    {"Gs", "土粒比重", "", kAboveOne, "未给出，允许渗透坡降不校核", readGs},
    {"n", "孔隙率", "", kBetweenZeroAndOne, "未给出，允许渗透坡降不校核", readPorosity},
    {"安全系数", "渗透稳定安全系数", "", kAtLeastOne, "2.0", readSafetyFactor},
    {"k下限", "渗透系数下限", "10^-8 m/s", kPositive, "未给出，不列 k 的范围", readKLow},
    {"k上限", "渗透系数上限", "10^-8 m/s", kPositive, "未给出，不列 k 的范围", readKHigh},
    {"冻深", "冻结深度", "m", kNotNegative, "未给出，不校核冻深", readFrostDepth},
    {"底高程", "坝基底面高程", "m", "", "未给出，只列高度，不列高程", readFoundationElevation},
}};

std::string readOptionalInput(CaseOptions& options, const OptionalInput& input, std::string_view text) {
    text = withoutBlanks(text);
    if (text.empty()) return {};
    return input.read(options, text);
}

std::string crossCheck(const CaseOptions& options) {
    if (options.kLow && options.kHigh && *options.kLow > *options.kHigh) return "k下限 大于 k上限";
    return {};
}

}  // namespace veltrane::core
