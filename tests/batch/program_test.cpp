// The program as the engineer runs it: files, exit status, all-or-nothing output.

#include "batch/program.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "batch/csv_reader.h"
#include "batch/quantity_columns.h"
#include "batch/sheet_writer.h"
#include "core/case_options.h"
#include "fem/fem_check.h"
#include "tests/batch/program_fixture.h"
#include "tests/support/sheet_text.h"

namespace veltrane::batch {
namespace {

namespace fs = std::filesystem;
using testing::kResult;
using testing::kTable;
using Program = testing::ProgramFixture;

TEST_F(Program, WritesTheTableToAFileWithAChineseName) {
    const std::string table = kTable;
    const std::string input = file("工况 一.csv", &table);
    const std::string result = file("结果.csv");
    EXPECT_EQ(run({input, "-o", result}), kAllRowsComputed);
    EXPECT_EQ(contents(result), kResult);
    EXPECT_EQ(output.text, "");
    EXPECT_EQ(error.text, testing::summaryLine(1, 0));
    EXPECT_EQ(folderListing(), (std::vector<std::string>{"工况 一.csv", "结果.csv"}));
}

TEST_F(Program, ReadsStandardInputAndWritesStandardOutput) {
    EXPECT_EQ(run({}, kTable), kAllRowsComputed);
    EXPECT_EQ(output.text, kResult);
    EXPECT_EQ(run({"-", "--threads", "2"}, kTable), kAllRowsComputed);
    EXPECT_EQ(output.text, kResult);
    EXPECT_EQ(run({"--tsv"}, testing::quantityHeader('\t') + "\n" + testing::workedExampleRow('\t') + "\n"),
              kAllRowsComputed);
    EXPECT_EQ(output.text,
              "H1\tH2\tHd\tm1\tm2\th\tm\tb\tk\tL\tLb\tdL\tLe\ta0\tQ\terror\n"
              "30\t5\t33\t3\t2.5\t8\t1.5\t2\t100\t200\t69\t12.857142857142858\t81.85714285714286\t3.732528463260607\t"
              "100631.7736\t\n");
}

TEST_F(Program, WritesEveryRowAndEndsWithOneWhenSomeFail) {
    const std::string table = std::string(kTable) + "30,5,33,-0.5,2.5,8,1.5,2,100,200\n";
    const std::string result = file("out.csv");
    EXPECT_EQ(run({file("in.csv", &table), "-o", result}), kSomeRowsFailed);
    EXPECT_EQ(contents(result), std::string(kResult) + "30,5,33,-0.5,2.5,8,1.5,2,100,200,,,,,,11 除数为零\n");
}

TEST_F(Program, MayReplaceItsOwnInput) {
    const std::string table = kTable;
    const std::string cases = file("cases.csv", &table);
    EXPECT_EQ(run({cases, "-o", cases}), kAllRowsComputed);
    EXPECT_EQ(contents(cases), kResult);
    EXPECT_EQ(folderListing(), std::vector<std::string>{"cases.csv"});
}

// With -o, a run that stops writes nothing, leaves an earlier file as it was and leaves no
// temporary file behind.
TEST_F(Program, WritesNothingWhenTheInputIsUnusable) {
    const std::string earlier = "an earlier result\n";
    const std::string result = file("out.csv", &earlier);
    const std::string malformed = std::string(kTable) + kTable + "30,5,33,3,2.5,8,1.5,2,100,\"200\n";
    const std::string noK = "H1,H2,Hd,m1,m2,h,m,b,L\n30,5,33,3,2.5,8,1.5,2,200\n";
    const std::string ragged = std::string(kTable) + "1,2\n";
    std::string utf16 = "\xFF\xFE";
    for (char c : std::string(kTable)) (utf16 += c) += '\0';
    utf16 += std::string("\x00\xD8\n\x00", 4);  // half a pair of surrogates
    const std::string gbkAfterMark = "\xEF\xBB\xBF" + std::string(kTable) + "\xB0\xD3,1\n";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {file("malformed.csv", &malformed), "第 5 行：引号未闭合"},
        {file("no-k.csv", &noK), "第 1 行：表头缺少 k 列"},
        {file("ragged.csv", &ragged), "第 3 行：有 2 个字段"},
        {file("absent.csv"), "找不到输入文件"},
        {file("utf16.csv", &utf16), "第 3 行：不是合格的 UTF-16 编码的文字"},
        {file("mixed.csv", &gbkAfterMark), "第 3 行：不是 UTF-8 编码的文字，像是 GBK"},
    };
    for (const auto& [input, message] : cases) {
        EXPECT_EQ(run({input, "-o", result}), kRunFailed) << input;
        EXPECT_NE(error.text.find(message), std::string::npos) << error.text;
        EXPECT_EQ(contents(result), earlier);
    }
    EXPECT_EQ(folderListing(), (std::vector<std::string>{"malformed.csv", "mixed.csv", "no-k.csv", "out.csv",
                                                         "ragged.csv", "utf16.csv"}));
}

// The sheet never replaces the table it is made from or the result table, whatever the
// names: refused before any work, with both files as they were.
TEST_F(Program, RefusesASheetOverTheInputOrTheResult) {
    const std::string table = kTable;
    const std::string earlier = "an earlier result\n";
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"the input", {file("mine.csv"), "--sheet", file("mine.csv")}, "就是输入的表"},
        {"the input, spelled otherwise", {file("mine.csv"), "--sheet", file("./mine.csv")}, "就是输入的表"},
        {"a hard link to the input", {file("mine.csv"), "--sheet", file("hard.csv")}, "就是输入的表"},
        {"the result, spelled otherwise",
         {file("mine.csv"), "-o", file("x.html"), "--sheet", file("./x.html")},
         "是同一个文件"},
        {"a result not yet written",
         {file("mine.csv"), "-o", file("new.csv"), "--sheet", file("sub/../new.csv")},
         "是同一个文件"},
#ifndef _WIN32
        {"a symbolic link to the input", {file("mine.csv"), "--sheet", file("link.csv")}, "就是输入的表"},
        {"a symbolic link to the result",
         {file("mine.csv"), "-o", file("x.html"), "--sheet", file("link.html")},
         "是同一个文件"},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "sub");
        file("mine.csv", &table);
        file("x.html", &earlier);
        fs::create_hard_link(folder_ / "mine.csv", folder_ / "hard.csv");
#ifndef _WIN32
        fs::create_symlink("mine.csv", folder_ / "link.csv");
        fs::create_symlink("x.html", folder_ / "link.html");
#endif
        const std::vector<std::string> before = folderListing();
        EXPECT_EQ(run(c.arguments), kRunFailed);
        EXPECT_NE(error.text.find(c.message), std::string::npos) << error.text;
        EXPECT_EQ(output.text, "");
        EXPECT_EQ(contents(file("mine.csv")), table);
        EXPECT_EQ(contents(file("x.html")), earlier);
        EXPECT_EQ(folderListing(), before);
    }
}

TEST_F(Program, ExplainsAWrongCommandLine) {
    const std::vector<std::vector<std::string>> wrong = {
        {"--frobnicate"},
        {"a.csv", "b.csv"},
        {"-o"},
        {"-o", "a", "-o", "b"},
        {"--threads", "0"},
        {"--threads", "2x"},
        {"--encoding", "big5"},
        {"--encoding", "utf-16"},
        {"--encoding"},
        {"--sheet"},
        {"--sheet", ""},
        {"--sheet", "a", "--sheet", "b"},
        {"-o", "same.html", "--sheet", "same.html"},
    };
    for (const std::vector<std::string>& arguments : wrong) {
        EXPECT_EQ(run(arguments, kTable), kRunFailed) << arguments[0];
        EXPECT_NE(error.text.find("--help"), std::string::npos) << error.text;
        EXPECT_EQ(output.text, "");
    }
    EXPECT_EQ(run({file("out.csv") + "/missing-folder/x.csv"}, kTable), kRunFailed);
    EXPECT_EQ(run({"-o", file("missing-folder") + "/x.csv"}, kTable), kRunFailed);
    EXPECT_NE(error.text.find("无法在输出文件"), std::string::npos) << error.text;
}

// Rows of empty cells, as a spreadsheet writes rows it formatted and left empty, are blank
// rows: not cases, not failures.
TEST_F(Program, SkipsTheRowsASpreadsheetLeftEmpty) {
    const std::string row = testing::workedExampleRow() + "\r\n";
    const std::string table =
        testing::quantityHeader() + "\r\n" + row + row + row + ",,,,,,,,,\r\n,,,,,,,,,\r\n,,,,,,,,,\r\n";
    EXPECT_EQ(run({file("t.csv", &table)}), kAllRowsComputed);
    EXPECT_EQ(error.text, testing::summaryLine(3, 0));
}

TEST_F(Program, AnswersHelpAndVersion) {
    EXPECT_EQ(run({"--version"}), kAllRowsComputed);
    EXPECT_EQ(output.text, "1.00\n");
    EXPECT_EQ(run({"--help"}), kAllRowsComputed);
    const std::string longest =
        "最长 " + std::to_string(kLongestRecord >> 20) + " MiB，最多 " + std::to_string(kMostFields) + " 个字段";
    for (const std::string& part :
         {std::string("用法：veltrane-batch"), std::string("-o, --output OUTPUT"), std::string("--tsv"),
          std::string("--encoding 编码"), std::string("--threads N"), longest, std::string("退出状态"),
          std::string("--sheet SHEET"), "工况最多 " + std::to_string(kMostSheetCases) + " 个"})
        EXPECT_NE(output.text.find(part), std::string::npos) << part;
}

// How many columns a line takes on a Chinese terminal: an ASCII character one, the minus sign
// one, every other character two (wide, full-width, and those of ambiguous width, which a
// Chinese terminal draws wide: “”·×÷²√).
std::size_t terminalColumns(std::string_view utf8) {
    std::size_t columns = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        columns += lead < 0x80 || utf8.substr(i, length) == "−" ? 1 : 2;
        i += length;
    }
    return columns;
}

// --help fits a terminal of 80 columns, line by line.
TEST_F(Program, HelpFitsEightyColumns) {
    ASSERT_EQ(run({"--help"}), kAllRowsComputed);
    std::size_t lines = 0;
    for (std::size_t at = 0; at < output.text.size(); ++lines) {
        const std::size_t end = output.text.find('\n', at);
        const std::string_view line = std::string_view(output.text).substr(at, end - at);
        EXPECT_LE(terminalColumns(line), 80u) << line;
        at = end + 1;
    }
    EXPECT_GT(lines, 50u);
}

// The lines of --help that describe a column: count lines from the one that starts with its
// name; empty when there is none.
std::string helpLinesOf(const std::string& help, std::string_view column, int count) {
    const std::size_t at = help.find("\n    " + std::string(column) + " ");
    if (at == std::string::npos) return {};
    std::size_t end = at + 1;
    for (int line = 0; line < count; ++line) end = help.find('\n', end) + 1;
    return help.substr(at + 1, end - 1 - (at + 1));
}

// Every column the program reads or adds has a line of its own saying what it holds; the two
// that are easy to misread say it plainly: b is the dam's crest width, and Q is the whole
// dam's discharge, already multiplied by L.
TEST_F(Program, HelpSaysWhatEveryColumnMeans) {
    ASSERT_EQ(run({"--help"}), kAllRowsComputed);
    const auto lineOf = [&](std::string_view column) { return helpLinesOf(output.text, column, 1); };
    for (const core::InputQuantity& quantity : core::kInputQuantities)
        EXPECT_NE(lineOf(quantity.symbol), "") << quantity.symbol;
    for (std::string_view name : kDerivedColumnNames) EXPECT_NE(lineOf(name), "") << name;
    EXPECT_NE(lineOf("b").find("坝顶宽度"), std::string::npos) << lineOf("b");
    EXPECT_NE(lineOf("Q").find("整座坝"), std::string::npos) << lineOf("Q");
    EXPECT_NE(lineOf("Q").find("10^-8 m^3/s"), std::string::npos) << lineOf("Q");
    EXPECT_EQ(output.text.find("(s.m)"), std::string::npos);
}

// Each optional column has its line: its name, what it means, its unit and what its value
// must be, and on the next line what an empty cell means; all as the table that reads the
// cells has them. 工程 too.
TEST_F(Program, HelpListsTheOptionalColumns) {
    ASSERT_EQ(run({"--help"}), kAllRowsComputed);
    const auto linesOf = [&](std::string_view column) { return helpLinesOf(output.text, column, 2); };
    for (const core::OptionalInput& input : core::kOptionalInputs) {
        const std::string lines = linesOf(input.symbol);
        for (std::string_view part : {input.name, input.unit, input.requirement, input.whenEmpty})
            EXPECT_NE(lines.find(part), std::string::npos) << input.symbol << ": " << part;
        EXPECT_NE(lines.find("\n                空：" + std::string(input.whenEmpty)), std::string::npos) << lines;
    }
    EXPECT_NE(linesOf("工程").find("标题栏"), std::string::npos);
    // The example of a refused value is a reason the table really gives.
    core::CaseOptions options;
    const std::string reason = core::kOptionalInputs.front().read(options, "0");
    EXPECT_NE(output.text.find("如 “" + reason + "”"), std::string::npos) << reason;
}

// The bar belongs on a terminal, needs a file to know the share done, and stays off a
// terminal that shows the rows, where they would run through it.
TEST_F(Program, ShowsProgressOnlyOnATerminalForAFile) {
    const std::string table = kTable;
    const std::string input = file("in.csv", &table);
    const std::string result = file("out.csv");
    struct Case {
        std::vector<std::string> arguments;
        bool errorIsTerminal;
        bool outputIsTerminal;
        bool bar;
    };
    const std::vector<Case> cases = {
        {{input}, true, false, true}, {{input, "-o", result}, true, true, true},
        {{input}, true, true, false}, {{input}, false, false, false},
        {{}, true, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.arguments, kTable, c.errorIsTerminal, c.outputIsTerminal), kAllRowsComputed);
        if (c.bar) {
            EXPECT_NE(error.text.find("100%"), std::string::npos) << error.text;
            // The bar's line ends before the summary.
            const std::string summary = testing::summaryLine(1, 0);
            EXPECT_TRUE(error.text.ends_with(" 行/秒 \n" + summary)) << error.text;
        } else {
            EXPECT_EQ(error.text, testing::summaryLine(1, 0))
                << c.arguments.size() << c.errorIsTerminal << c.outputIsTerminal;
        }
        EXPECT_EQ(c.arguments.size() == 3 ? contents(result) : output.text, kResult);
    }
}

// A table saved by a Chinese spreadsheet program comes back in GBK, the error column too,
// so that the same program reads the result; a UTF-8 table stays UTF-8, and each keeps its line ends.
TEST_F(Program, WritesTheResultInTheTablesEncoding) {
    const std::string header = "工况,H1,H2,Hd,m1,m2,h,m,b,k,L";
    const std::string good = testing::workedExampleRow();
    const std::string derived = ",69,12.857142857142858,81.85714285714286,3.732528463260607,100631.7736,";
    const std::string zero = "30,5,33,-0.5,2.5,8,1.5,2,100,200";
    const std::string added = ",Lb,dL,Le,a0,Q,error";
    const std::string damA = "\xCD\xC1\xCA\xAF\xB0\xD3\xBC\xD7";                // 土石坝甲
    const std::string damB = "\xB0\xD3\xD2\xD2";                                // 坝乙
    const std::string gbkHeader = "\xB9\xA4\xBF\xF6,H1,H2,Hd,m1,m2,h,m,b,k,L";  // 工况
    const std::string gbkZero = ",,,,,,11 \xB3\xFD\xCA\xFD\xCE\xAA\xC1\xE3";    // 除数为零
    const std::string gbkEmpty = ",,,,,,k \xC1\xD0\xCE\xAA\xBF\xD5";            // 列为空
    const std::string emptyK = "30,5,33,3,2.5,8,1.5,2,,200";
    struct Case {
        const char* what;
        std::string table;
        std::vector<std::string> options;
        std::string result;
        std::string summary;
    };
    const std::vector<Case> cases = {
        {"GBK, CRLF",
         gbkHeader + "\r\n" + damA + "," + good + "\r\n" + damB + "," + zero + "\r\n\"" + damA + "\"," + emptyK +
             "\r\n",
         {},
         gbkHeader + added + "\r\n" + damA + "," + good + derived + "\r\n" + damB + "," + zero + gbkZero + "\r\n\"" +
             damA + "\"," + emptyK + gbkEmpty + "\r\n",
         testing::summaryLine(3, 2)},
        {"GBK as asked, CR",
         gbkHeader + "\r" + damB + "," + zero + "\r",
         {"--encoding", "GBK"},
         gbkHeader + added + "\r" + damB + "," + zero + gbkZero + "\r",
         testing::summaryLine(1, 1)},
        {"UTF-8 with its mark, CR",
         "\xEF\xBB\xBF" + header + "\r坝乙," + zero + "\r",
         {},
         "\xEF\xBB\xBF" + header + added + "\r坝乙," + zero + ",,,,,,11 除数为零\r",
         testing::summaryLine(1, 1)},
        {"ASCII as GBK",
         "H1,H2,Hd,m1,m2,h,m,b,k,L\n" + zero + "\n",
         {"--encoding", "gbk"},
         "H1,H2,Hd,m1,m2,h,m,b,k,L" + added + "\n" + zero + gbkZero + "\n",
         testing::summaryLine(1, 1)},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {file("table.csv", &c.table)};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        EXPECT_EQ(run(arguments), c.result.find("11 ") == std::string::npos ? kAllRowsComputed : kSomeRowsFailed)
            << c.what;
        EXPECT_EQ(output.text, c.result) << c.what;
        // The summary is the program's own text: UTF-8, whatever the table's encoding.
        EXPECT_EQ(error.text, c.summary) << c.what;
    }
}

std::size_t pages(const std::string& sheet) { return sheet::testing::occurrences(sheet, "<section class=\"page\">"); }

// The README's cases: two that compute, three that fail in different ways.
constexpr const char* kReadmeCases =
    "case,H1,H2,Hd,m1,m2,h,m,b,k,L\n"
    "\"Dam A, west\",30,5,33,3,2.5,8,1.5,2,100,200\n"
    "Dam B,5,30,33,3,2.5,8,1.5,2,100,200\n"
    "Dam C,30,5,33,-0.5,2.5,8,1.5,2,100,200\n"
    "Dam D,30,5,33,3,2.5,8,1.5,2,1e13,200\n"
    "Dam E,30,5,33,3,2.5,8,1.5,2 m,100,200\n";

// Every run of a table ends with one line on standard error that says how many cases were
// computed and how many failed, wherever the rows went; a run that stops ends with its reason
// instead, and help and version are no run.
TEST_F(Program, EndsEveryRunOfATableWithASummary) {
    const std::string readme = kReadmeCases;
    const std::string input = file("工况.csv", &readme);
    const std::string allComputed = "veltrane-batch: 共 1 个工况，算出 1 个，出错 0 个\n";
    const std::string threeFailed = "veltrane-batch: 共 5 个工况，算出 2 个，出错 3 个（原因见 error 列）\n";
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        std::string standardInput;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"all computed, to standard output", {}, kTable, allComputed},
        {"some failed, to a file", {input, "-o", file("结果.csv")}, "", threeFailed},
        {"some failed, with a sheet, two threads",
         {input, "--sheet", file("计算书.html"), "--threads", "2"},
         "",
         threeFailed},
        {"a header alone", {}, "H1,H2,Hd,m1,m2,h,m,b,k,L\n", "veltrane-batch: 共 0 个工况，算出 0 个，出错 0 个\n"},
        // With the finite-element check, the rows whose check was not done (Dam B: no flow).
        {"all computed and checked",
         {"--fem"},
         kTable,
         "veltrane-batch: 共 1 个工况，算出 1 个，出错 0 个，有限元校核未做 0 个\n"},
        {"some failed, one not checked",
         {input, "--fem", "-o", file("结果.csv")},
         "",
         "veltrane-batch: 共 5 个工况，算出 2 个，出错 3 个（原因见 error 列），有限元校核未做 1 个（原因见 femError "
         "列）\n"},
        {"help", {"--help"}, "", ""},
        {"version", {"--version"}, "", ""},
        {"a table that stops the run",
         {file("absent.csv")},
         "",
         "veltrane-batch: 找不到输入文件 " + file("absent.csv") + "\n"},
    };
    for (const Case& c : cases) {
        run(c.arguments, c.standardInput);
        EXPECT_EQ(error.text, c.error) << c.what;
    }
}

// A row whose check was not done is counted on its own, not as a failed row: its Q stands, the
// exit status is the formula's, and the reason is in femError, not in error.
TEST_F(Program, CountsTheRowsWhoseCheckWasNotDone) {
    const std::string table = kTable + "33,5,33,3,2.5,8,1.5,2,100,200\n30,33,34,3,2.5,8,1.5,2,100,200\n";
    EXPECT_EQ(run({"--fem"}, table), kAllRowsComputed);
    EXPECT_EQ(error.text,
              "veltrane-batch: 共 3 个工况，算出 3 个，出错 0 个，有限元校核未做 2 个（原因见 femError 列）\n");
    // No flow downstream: the check's reason, and an empty error after it.
    std::string lastColumns(fem::femErrorText(fem::FemError::NoWater));
    lastColumns += ",\n";
    EXPECT_TRUE(output.text.ends_with(lastColumns)) << output.text;
}

// The help speaks of the system it runs on: Windows has NUL, attributes and access rights,
// and neither POSIX permissions nor symbolic links; elsewhere /dev/stdout and hard links.
TEST_F(Program, HelpSpeaksOfItsOwnSystem) {
    ASSERT_EQ(run({"--help"}), kAllRowsComputed);
#ifdef _WIN32
    const bool windows = true;
#else
    const bool windows = false;
#endif
    const std::vector<std::pair<std::string, bool>> phrases = {
        {"（如 NUL）", windows},
        {"属性和访问权限", windows},
        {"标准错误是控制台窗口", windows},
        {"把一张表拖到 veltrane-batch.exe 上", windows},
        {"/dev/stdout", !windows},
        {"权限和所有者", !windows},
        {"符号链接", !windows},
        {"其他硬链接仍是原来的内容", !windows},
        {"shell", !windows},
        {"标准错误是终端", !windows},
        {"最后在标准错误上写一行小结", true},
    };
    for (const auto& [phrase, present] : phrases)
        EXPECT_EQ(output.text.find(phrase) != std::string::npos, present) << phrase;
}

// The sheet comes in addition to the table, which stays as it would be without it, and
// the exit status is the table's.
TEST_F(Program, WritesTheSheetBesideTheTable) {
    const std::string table = kReadmeCases;
    const std::string input = file("工况.csv", &table);
    EXPECT_EQ(run({input}), kSomeRowsFailed);
    const std::string withoutSheet = output.text;

    const std::string sheet = file("计算书.html");
    EXPECT_EQ(run({input, "--sheet", sheet}), kSomeRowsFailed);
    EXPECT_EQ(output.text, withoutSheet);
    EXPECT_EQ(pages(contents(sheet)), 5u);
    EXPECT_NE(contents(sheet).find("<h1>Dam A, west</h1>"), std::string::npos);

    const std::string result = file("结果.csv");
    EXPECT_EQ(run({"--sheet", sheet, "-o", result, "--threads", "2"}, table), kSomeRowsFailed);
    EXPECT_EQ(contents(result), withoutSheet);
    EXPECT_EQ(pages(contents(sheet)), 5u);
    EXPECT_EQ(folderListing(), (std::vector<std::string>{"工况.csv", "结果.csv", "计算书.html"}));
}

// The sheet is UTF-8 whatever the table's encoding: a GBK table's names and what it typed
// come to it converted.
TEST_F(Program, SheetOfAGbkTableIsUtf8) {
    const std::string table =
        "\xB9\xA4\xBF\xF6,H1,H2,Hd,m1,m2,h,m,b,k,L\r\n"                       // 工况
        "\xCD\xC1\xCA\xAF\xB0\xD3\xBC\xD7,30,5,33,3,2.5,8,1.5,2,100,200\r\n"  // 土石坝甲
        "\xB0\xD3\xD2\xD2,30,5,33,3,2.5,8,1.5,2\xC3\xD7,100,200\r\n";         // 坝乙, 2米
    const std::string sheet = file("计算书.html");
    EXPECT_EQ(run({"--sheet", sheet}, table), kSomeRowsFailed);
    const std::string text = contents(sheet);
    EXPECT_EQ(pages(text), 2u);
    EXPECT_NE(text.find("<h1>土石坝甲</h1>"), std::string::npos);
    EXPECT_NE(text.find("<h1>坝乙</h1>"), std::string::npos);
    EXPECT_NE(text.find(">2米<"), std::string::npos);
    EXPECT_NE(text.find("b 列不是数字"), std::string::npos);
}

// Like -o: a run that stops leaves an earlier sheet as it was and no temporary file.
TEST_F(Program, WritesNoSheetWhenTheRunStops) {
    const std::string earlier = "an earlier sheet\n";
    const std::string sheet = file("计算书.html", &earlier);
    const std::string malformed = std::string(kTable) + "30,5,33,3,2.5,8,1.5,2,100,\"200\n";
    EXPECT_EQ(run({"--sheet", sheet}, malformed), kRunFailed);
    EXPECT_NE(error.text.find("引号未闭合"), std::string::npos) << error.text;
    EXPECT_EQ(run({"--sheet", sheet}, "H1,H2\n1,2\n"), kRunFailed);
    EXPECT_EQ(contents(sheet), earlier);
    EXPECT_EQ(folderListing(), std::vector<std::string>{"计算书.html"});
}

// Standard input that, once the table has been read to its end, changes what is around the run.
class TableThen : public files::ByteSource {
public:
    TableThen(const std::string& table, std::function<void()> atEnd) : table_(table), atEnd_(std::move(atEnd)) {}
    files::Result<std::size_t> read(char* data, std::size_t size) override {
        const files::Result<std::size_t> count = table_.read(data, size);
        if (count.ok() && count.value() == 0 && atEnd_) std::exchange(atEnd_, nullptr)();
        return count;
    }

private:
    files::MemorySource table_;
    std::function<void()> atEnd_;
};

// The sheet's place taken by a folder in the last moment, once the table was read: the results
// replace their file, the sheet cannot, and the engineer is told exactly that, not that
// nothing was written.
TEST_F(Program, SaysTheResultsWereWrittenWhenTheSheetCannotBePlaced) {
    const std::string earlier = "an earlier result\n";
    const std::string result = file("结果.csv", &earlier);
    const std::string sheet = file("计算书.html");
    TableThen input(kTable, [&] {
        fs::create_directory(files::pathFromUtf8(sheet));
        file("计算书.html/kept.txt", &earlier);
    });
    EXPECT_EQ(run({"-o", result, "--sheet", sheet}, input), kRunFailed);
    EXPECT_EQ(contents(result), kResult);
    EXPECT_EQ(contents(file("计算书.html/kept.txt")), earlier);
    EXPECT_EQ(folderListing(), (std::vector<std::string>{"结果.csv", "计算书.html"}));
    EXPECT_EQ(
        error.text.find("veltrane-batch: 结果已写入 " + result + "，计算书没有写入：无法把结果放到输出文件 " + sheet),
        0u)
        << error.text;
}

// A table of more cases than a browser opens comfortably is refused before a byte of the
// result is written; one case fewer is not.
TEST_F(Program, RefusesASheetOfTooManyCases) {
    // Rows that fail make small pages, which keeps the test quick.
    std::string table = "case,H1,H2,Hd,m1,m2,h,m,b,k,L\n";
    for (std::size_t row = 0; row < kMostSheetCases; ++row) table += "x,30,5,33,3,2.5,8,1.5,,100,200\n";
    const std::string sheet = file("计算书.html");

    EXPECT_EQ(run({"--sheet", sheet}, table), kSomeRowsFailed);
    EXPECT_EQ(pages(contents(sheet)), kMostSheetCases);

    const std::string earlier = "an earlier sheet\n";
    file("计算书.html", &earlier);
    EXPECT_EQ(run({"--sheet", sheet}, table + "y,30,5,33,3,2.5,8,1.5,2,100,200\n"), kRunFailed);
    EXPECT_NE(error.text.find(std::to_string(kMostSheetCases)), std::string::npos) << error.text;
    EXPECT_EQ(output.text, "");
    EXPECT_EQ(contents(sheet), earlier);
}

}  // namespace
}  // namespace veltrane::batch
