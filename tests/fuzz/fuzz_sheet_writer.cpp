// The calculation sheet of arbitrary cases: labels of any bytes; ten numbers of any bits or
// any size, computed where the calculation completes and shown as failed where it raises;
// failed cases with texts and errors of any bytes. The document is UTF-8 throughout, one page
// a case, its elements nest, every & starts an entity, and no drawing carries a number that
// is not finite.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "files/text_encoding.h"
#include "runtime/error.h"
#include "sheet/calculation_sheet.h"
#include "tests/fuzz/fuzzed_dam.h"
#include "tests/support/dam_inputs.h"

using namespace veltrane;

namespace {

bool isVoidElement(std::string_view name) { return name == "meta" || name == "br" || name == "!DOCTYPE"; }

bool isEntity(std::string_view name) {
    if (name == "amp" || name == "lt" || name == "gt" || name == "quot") return true;
    return name.size() > 1 && name[0] == '#' && name.find_first_not_of("0123456789", 1) == std::string_view::npos;
}

// Elements open and close in order, and every & in text starts an entity. The style sheet
// is taken as it stands.
bool wellFormedMarkup(std::string_view html) {
    std::vector<std::string_view> open;
    std::size_t at = 0;
    while ((at = html.find_first_of("<&", at)) != std::string_view::npos) {
        if (html[at] == '&') {
            const std::size_t semicolon = html.find(';', at);
            if (semicolon == std::string_view::npos || !isEntity(html.substr(at + 1, semicolon - at - 1))) return false;
            at = semicolon + 1;
            continue;
        }
        const std::size_t close = html.find('>', at);
        if (close == std::string_view::npos) return false;
        const std::string_view tag = html.substr(at + 1, close - at - 1);
        at = close + 1;
        if (tag.starts_with('/')) {
            if (open.empty() || open.back() != tag.substr(1)) return false;
            open.pop_back();
            continue;
        }
        const std::string_view name = tag.substr(0, tag.find_first_of(" /"));
        if (tag.ends_with('/') || isVoidElement(name)) continue;
        open.push_back(name);
        if (name == "style") at = html.find("</style>", at);
    }
    return open.empty();
}

bool drawingsFinite(std::string_view html) {
    for (std::size_t at = html.find("<svg"); at != std::string_view::npos; at = html.find("<svg", at + 1)) {
        const std::string_view drawing = html.substr(at, html.find("</svg>", at) - at);
        if (drawing.find("inf") != std::string_view::npos || drawing.find("nan") != std::string_view::npos)
            return false;
    }
    return true;
}

std::size_t occurrences(std::string_view text, std::string_view what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::size_t caseCount = input.ConsumeIntegralInRange<std::size_t>(1, 4);
    sheet::CalculationSheet sheet("1.00", "2026-12-13");
    for (std::size_t n = 0; n < caseCount; ++n) {
        // Now and then longer than a page shows.
        const std::string label = input.ConsumeRandomLengthString(sheet::kLongestShownText + 40);
        if (input.ConsumeBool()) {
            std::array<std::string, 10> texts;
            for (std::string& text : texts) text = input.ConsumeRandomLengthString(16);
            const std::string error = input.ConsumeRandomLengthString(32);
            std::array<std::string_view, 10> typed;
            for (std::size_t i = 0; i < typed.size(); ++i) typed[i] = texts[i];
            sheet.failedCase(label, typed, error);
            continue;
        }
        const testing::DamInputs in = fuzzing::fuzzedDam(input);
        core::Form1Fields fields;
        testing::store(fields, in);
        try {
            sheet.computedCase(label, core::computeCase(fields));
        } catch (const runtime::RuntimeError& e) {
            sheet.failedCase(label, {"H1", "H2", "Hd", "m1", "m2", "h", "m", "b", "k", "L"}, e.numberAndMessage());
        }
    }
    std::string html;
    sheet.write([&](std::string_view piece) { html += piece; });

    if (!files::isUtf8Text(html)) std::abort();
    if (!wellFormedMarkup(html)) std::abort();
    if (!drawingsFinite(html)) std::abort();
    if (occurrences(html, "<section class=\"page\">") != caseCount) std::abort();
    return 0;
}
