#include "batch/row_calculation.h"

#include "core/discharge.h"
#include "core/quantities.h"
#include "runtime/currency.h"
#include "runtime/error.h"
#include "runtime/number_text.h"
#include "runtime/variant.h"

namespace veltrane::batch {
namespace {

using core::Form1Fields;
using core::kInputQuantities;
using runtime::Variant;

constexpr std::array<Variant Form1Fields::*, 4> kLengthFields{&Form1Fields::Lb, &Form1Fields::dL, &Form1Fields::Le,
                                                              &Form1Fields::a0};

}  // namespace

bool calculateRow(const QuantityTexts& texts, Form1Fields& fields, std::string& reason) {
    const auto failure = [&](std::string_view column, std::string_view why) {
        reason.assign(column);
        reason += why;
        return false;
    };
    for (std::size_t i = 0; i < kQuantityCount; ++i) {
        // Unlike a box, a cell shows nobody what was read: an empty cell or one with text
        // after its number is an error, not a silent 0 or a silently shortened number.
        if (texts[i].empty()) return failure(kInputQuantities[i].symbol, " 列为空");
        runtime::ScannedNumber number;
        try {
            number = runtime::scanNumber(texts[i]);
        } catch (const runtime::RuntimeError& error) {
            return failure(kInputQuantities[i].symbol, " 列：" + error.numberAndMessage());
        }
        if (!number.onlyNumber) return failure(kInputQuantities[i].symbol, " 列不是数字");
        fields.*kInputQuantities[i].field = Variant::fromDouble(number.value);
    }

    try {
        core::CalculateDischarge(fields);
    } catch (const runtime::RuntimeError& error) {
        return failure("", error.numberAndMessage());
    }
    return true;
}

bool appendDerivedColumns(const QuantityTexts& texts, char delimiter, std::string& out) {
    Form1Fields fields;
    std::string reason;
    if (!calculateRow(texts, fields, reason)) {
        // The reasons are plain text without delimiters, quotes or line breaks, so they go
        // into the table unquoted.
        out.append(kDerivedColumnNames.size(), delimiter);
        out += reason;
        return false;
    }

    char text[runtime::kMaxDoubleTextLength];
    for (Variant Form1Fields::*length : kLengthFields) {
        out += delimiter;
        out.append(text, runtime::formatDouble(text, (fields.*length).toDouble()));
    }
    out += delimiter;
    out += runtime::currencyToUtf8(fields.Q);
    out += delimiter;
    return true;
}

}  // namespace veltrane::batch
