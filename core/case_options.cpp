#include "core/case_options.h"

#include <cmath>

#include "runtime/error.h"
#include "runtime/number_text.h"

namespace veltrane::core {
namespace {

// A cell read as the ten quantities are: a number and nothing else, or the reason why not.
std::string readNumber(std::string_view symbol, std::string_view text, double& value) {
    runtime::ScannedNumber number;
    try {
        number = runtime::scanNumber(text);
    } catch (const runtime::RuntimeError& error) {
        return std::string(symbol) + " 列：" + error.numberAndMessage();
    }
    if (!number.onlyNumber) return std::string(symbol) + " 列不是数字";
    value = number.value;
    return {};
}

// Reads a number and keeps it where `accepted` holds; otherwise "<symbol> 列<requirement>".
template <class Store>
std::string readNumberWhere(std::string_view symbol, std::string_view text, bool (*accepted)(double),
                            std::string_view requirement, Store store) {
    double value = 0.0;
    if (std::string reason = readNumber(symbol, text, value); !reason.empty()) return reason;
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
    return readNumberWhere("级别", text, isGrade, "应为 1～5 的整数", [&](double v) { o.grade = static_cast<int>(v); });
}

std::string readOperation(CaseOptions& o, std::string_view text) {
    if (text == "正常" || text == "正常运用") {
        o.operation = Operation::Normal;
    } else if (text == "非常" || text == "非常运用") {
        o.operation = Operation::Unusual;
    } else {
        return "运用 列应为“正常”或“非常”";
    }
    return {};
}

std::string readGs(CaseOptions& o, std::string_view text) {
    return readNumberWhere("Gs", text, aboveOne, "应大于 1", [&](double v) { o.Gs = v; });
}

std::string readPorosity(CaseOptions& o, std::string_view text) {
    return readNumberWhere("n", text, betweenZeroAndOne, "应大于 0 且小于 1", [&](double v) { o.n = v; });
}

std::string readSafetyFactor(CaseOptions& o, std::string_view text) {
    return readNumberWhere("安全系数", text, atLeastOne, "应不小于 1", [&](double v) { o.safetyFactor = v; });
}

std::string readKLow(CaseOptions& o, std::string_view text) {
    return readNumberWhere("k下限", text, positive, "应大于 0", [&](double v) { o.kLow = v; });
}

std::string readKHigh(CaseOptions& o, std::string_view text) {
    return readNumberWhere("k上限", text, positive, "应大于 0", [&](double v) { o.kHigh = v; });
}

std::string readFrostDepth(CaseOptions& o, std::string_view text) {
    return readNumberWhere("冻深", text, notNegative, "应不小于 0", [&](double v) { o.frostDepth = v; });
}

std::string readFoundationElevation(CaseOptions& o, std::string_view text) {
    return readNumberWhere("底高程", text, anyNumber, "", [&](double v) { o.foundationElevation = v; });
}

}  // namespace

const std::array<OptionalInput, 9> kOptionalInputs{{
    {"级别", "坝的级别", "", readGrade},
    {"运用", "运用条件", "", readOperation},
    {"Gs", "土粒比重", "", readGs},
    {"n", "孔隙率", "", readPorosity},
    {"安全系数", "渗透稳定安全系数", "", readSafetyFactor},
    {"k下限", "渗透系数下限", "10^-8 m/s", readKLow},
    {"k上限", "渗透系数上限", "10^-8 m/s", readKHigh},
    {"冻深", "冻结深度", "m", readFrostDepth},
    {"底高程", "坝基底面高程", "m", readFoundationElevation},
}};

std::string crossCheck(const CaseOptions& options) {
    if (options.kLow && options.kHigh && *options.kLow > *options.kHigh) return "k下限 大于 k上限";
    return {};
}

}  // namespace veltrane::core
