#include "core/case_options.h"

#include <algorithm>
#include <cmath>

#include "core/cell_number.h"

namespace veltrane::core {
namespace {

// What each column must hold, as its reason and --help word it.
constexpr std::string_view kGrade = "应为 1～5 的整数";
constexpr std::string_view kOperation = "应为“正常”或“非常”";
constexpr std::string_view kLevelCase = "正常蓄水位、设计洪水位、校核洪水位或其他名称";
constexpr std::string_view kRegion = "应为“山区丘陵区”或“平原滨海区”";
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

// Any name is a 工况; the three levels of a design are known by their names, a drawdown by the
// word, wherever it stands ("库水位骤降", "水位骤降期").
std::string readLevelCase(CaseOptions& o, std::string_view text) {
    o.levelCaseName.assign(text);
    o.levelCase = text == "正常蓄水位"                          ? LevelCase::NormalPool
                  : text == "设计洪水位"                        ? LevelCase::DesignFlood
                  : text == "校核洪水位"                        ? LevelCase::CheckFlood
                  : text.find("骤降") != std::string_view::npos ? LevelCase::RapidDrawdown
                                                                : LevelCase::Other;
    return {};
}

std::string readRegion(CaseOptions& o, std::string_view text) {
    if (text == "山区丘陵区" || text == "山区、丘陵区") {
        o.region = Region::MountainsAndHills;
    } else if (text == "平原滨海区" || text == "平原、滨海区") {
        o.region = Region::PlainsAndCoast;
    } else {
        return "地区 列" + std::string(kRegion);
    }
    return {};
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

std::string readMeasuredDischarge(CaseOptions& o, std::string_view text) {
    return readNumberWhere("实测渗流量", text, notNegative, kNotNegative, [&](double v) { o.measuredDischarge = v; });
}

bool startsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

}  // namespace

void LevelCaseName::assign(std::string_view utf8) {
    shortened_ = utf8.size() > kLongest;
    std::size_t size = std::min(utf8.size(), kLongest);
    if (shortened_)
        while (size > 0 && !startsCharacter(utf8[size])) --size;
    utf8.copy(bytes_.data(), size);
    size_ = size;
}

Operation operationOf(const CaseOptions& options) {
    if (options.operation) return *options.operation;
    return options.levelCase == LevelCase::CheckFlood ? Operation::Unusual : Operation::Normal;
}

const std::array<OptionalInput, 12> kOptionalInputs{{
    {"级别", "坝的级别", "", kGrade, "未给出，只作各级别结论相同的校核", readGrade},
    {"工况", "计算工况", "", kLevelCase, "不列", readLevelCase},
    {"运用", "运用条件", "", kOperation, "随工况，校核洪水位为非常，其余为正常", readOperation},
    {"地区", "坝址地区", "", kRegion, "山区丘陵区", readRegion},
    {"Gs", "土粒比重", "", kAboveOne, "未给出，允许渗透坡降不校核", readGs},
    {"n", "孔隙率", "", kBetweenZeroAndOne, "未给出，允许渗透坡降不校核", readPorosity},
    {"安全系数", "渗透稳定安全系数", "", kAtLeastOne, "2.0", readSafetyFactor},
    {"k下限", "渗透系数下限", "10^-8 m/s", kPositive, "未给出，不列 k 的范围", readKLow},
    {"k上限", "渗透系数上限", "10^-8 m/s", kPositive, "未给出，不列 k 的范围", readKHigh},
    {"冻深", "冻结深度", "m", kNotNegative, "未给出，不校核冻深", readFrostDepth},
    {"底高程", "坝基底面高程", "m", "", "未给出，只列高度，不列高程", readFoundationElevation},
    {"实测渗流量", "量水堰实测的全坝渗流量", "L/s", kNotNegative, "未给出，不反算 k", readMeasuredDischarge},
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
