// The optional columns through the real table run: each found by its header, read into the
// case's options or failing its row with a reason that names it, handed to the sheet with the
// project; and none of them taken for the case's label.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "batch/result_table.h"
#include "batch/run_error.h"
#include "batch/sheet_writer.h"
#include "files/memory_streams.h"
#include "files/text_encoding.h"
#include "sheet/case_record.h"
#include "tests/batch/worked_example_row.h"

namespace veltrane::batch {
namespace {

using core::CaseOptions;
using core::LevelCase;
using core::Operation;
using core::Region;

// What the sheet receives of each row: the sheet writer's own records, read back.
class SheetRecords : public RowWriter {
public:
    void begin(const TableHeader& header) override { sheet_.begin(header); }
    std::unique_ptr<RowRenderer> renderer() const override { return sheet_.renderer(); }
    void write(std::string_view rendered) override { records_ += rendered; }

    std::vector<sheet::CaseRecord> cases() const {
        std::vector<sheet::CaseRecord> found;
        sheet::RecordReader reader(records_);
        for (sheet::CaseRecord record; reader.next(record);) found.push_back(record);
        return found;
    }

private:
    SheetWriter sheet_{"1.00", "2026-12-13"};
    std::string records_;
};

struct TableRun {
    std::string table;  // the result table
    std::vector<sheet::CaseRecord> cases;
    std::unique_ptr<SheetRecords> records;  // what the cases' texts point into
};

TableRun run(const std::string& input) {
    files::MemorySource source(input, 5);  // in small pieces, as a pipe may deliver them
    files::MemorySink sink;
    ResultTable result(sink);
    TableRun outcome{{}, {}, std::make_unique<SheetRecords>()};
    RowWriter* const writers[] = {&result, outcome.records.get()};
    runBatch(source, writers, {});
    outcome.table = sink.text;
    outcome.cases = outcome.records->cases();
    return outcome;
}

std::string gbk(std::string_view utf8) { return files::gbkFromUtf8(utf8).value(); }

bool untouched(const CaseOptions& o) {
    return !o.grade && o.levelCase == LevelCase::NotGiven && !o.operation && o.region == Region::MountainsAndHills &&
           !o.Gs && !o.n && o.safetyFactor == 2.0 && !o.kLow && !o.kHigh && !o.frostDepth && !o.foundationElevation;
}

struct Cell {
    const char* column;
    std::string text;  // as the table holds it
    std::string reason;
    std::function<bool(const CaseOptions&)> holds;  // when taken
};

// One table per cell: the worked example with one optional column beside the ten. A value
// taken leaves the row's results as they are without the column; a value refused fails the
// row with the column's reason; an empty or blank cell is no value at all.
TEST(OptionalColumns, EachValueTakenOrRefusedWithItsReason) {
    const Cell cells[] = {
        {"级别", "2", "", [](const CaseOptions& o) { return o.grade == 2; }},
        {"级别", " 5\t", "", [](const CaseOptions& o) { return o.grade == 5; }},
        {"级别", "0", "级别 列应为 1～5 的整数", nullptr},
        {"级别", "2.5", "级别 列应为 1～5 的整数", nullptr},
        {"级别", "二级", "级别 列不是数字", nullptr},
        {"级别", "", "", untouched},
        {"级别", "   ", "", untouched},
        {"运用", "非常", "", [](const CaseOptions& o) { return o.operation == Operation::Unusual; }},
        {"运用", "\" 正常运用 \"", "", [](const CaseOptions& o) { return o.operation == Operation::Normal; }},
        {"运用", "校核", "运用 列应为“正常”或“非常”", nullptr},
        {"工况", "校核洪水位", "",
         [](const CaseOptions& o) {
             return o.levelCase == LevelCase::CheckFlood && o.levelCaseName.text() == "校核洪水位" &&
                    core::operationOf(o) == Operation::Unusual;
         }},
        {"工况", " 库水位骤降 ", "", [](const CaseOptions& o) { return o.levelCase == LevelCase::RapidDrawdown; }},
        {"工况", "\"施工期, 无水\"", "", [](const CaseOptions& o) { return o.levelCaseName.text() == "施工期, 无水"; }},
        {"地区", "平原滨海区", "", [](const CaseOptions& o) { return o.region == Region::PlainsAndCoast; }},
        {"地区", "", "", [](const CaseOptions& o) { return o.region == Region::MountainsAndHills; }},
        {"地区", "滨海", "地区 列应为“山区丘陵区”或“平原滨海区”", nullptr},
        {"Gs", "２.７", "", [](const CaseOptions& o) { return o.Gs == 2.7; }},
        {"Gs", "1", "Gs 列应大于 1", nullptr},
        {"Gs", "1E400", "Gs 列：6 溢出", nullptr},
        {"n", "0.35", "", [](const CaseOptions& o) { return o.n == 0.35; }},
        {"n", "1", "n 列应大于 0 且小于 1", nullptr},
        {"n", "0.35 (砂)", "n 列不是数字", nullptr},
        {"安全系数", "1.5", "", [](const CaseOptions& o) { return o.safetyFactor == 1.5; }},
        {"安全系数", "", "", [](const CaseOptions& o) { return o.safetyFactor == 2.0; }},
        {"安全系数", "0.99", "安全系数 列应不小于 1", nullptr},
        {"k下限", "50", "", [](const CaseOptions& o) { return o.kLow == 50.0 && !o.kHigh; }},
        {"k下限", "0", "k下限 列应大于 0", nullptr},
        {"k上限", "2E2", "", [](const CaseOptions& o) { return o.kHigh == 200.0 && !o.kLow; }},
        {"k上限", "-1", "k上限 列应大于 0", nullptr},
        {"冻深", "0", "", [](const CaseOptions& o) { return o.frostDepth == 0.0; }},
        {"冻深", "-0.1", "冻深 列应不小于 0", nullptr},
        {"底高程", "-12.5", "", [](const CaseOptions& o) { return o.foundationElevation == -12.5; }},
        {"底高程", "▽100", "底高程 列不是数字", nullptr},
    };
    const std::string row = testing::workedExampleRow();
    for (const Cell& c : cells) {
        SCOPED_TRACE(std::string(c.column) + " “" + c.text + "”");
        const std::string header = testing::quantityHeader() + "," + c.column;
        const TableRun result = run(header + "\n" + row + "," + c.text + "\n");
        const std::string derived = c.reason.empty() ? testing::workedExampleDerived() : ",,,,,," + c.reason;
        EXPECT_EQ(result.table, header + ",Lb,dL,Le,a0,Q,error\n" + row + "," + c.text + derived + "\n");
        ASSERT_EQ(result.cases.size(), 1u);
        const sheet::CaseRecord& page = result.cases[0];
        ASSERT_EQ(page.computed, c.reason.empty());
        if (page.computed) {
            EXPECT_TRUE(c.holds(page.result.options));
            // An optional column names no case; 工况 does, where the table has no other name.
            if (std::string_view(c.column) != "工况") {
                EXPECT_EQ(page.label.text, "");
            }
        } else {
            EXPECT_EQ(page.error.text, c.reason);
        }
    }
}

// A row with several faults names the first: the ten quantities before the options, the
// options in their own order whatever the header's, the range of k once both ends are read,
// and all of them before the calculation.
TEST(OptionalColumns, RowWithSeveralFaultsNamesTheFirst) {
    const std::string header = "case,Gs,k上限,k下限,级别," + testing::quantityHeader();
    const std::string row = testing::workedExampleRow();
    const std::string zeroDivisor = "30,5,33,-0.5,2.5,8,1.5,2,100,200";
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"A,0.5,,,9,30,5,33,3,2.5,8,1.5,x,100,200", "b 列不是数字"},
        {"B,0.5,,,9," + row, "级别 列应为 1～5 的整数"},
        {"C,0.5,,,3," + row, "Gs 列应大于 1"},
        {"D,2.7,50,200,3," + row, "k下限 大于 k上限"},
        {"E,2.7,200,-5,3," + row, "k下限 列应大于 0"},
        {"F,0.5,,,," + zeroDivisor, "Gs 列应大于 1"},
        {"G,2.7,200,200,," + zeroDivisor, "11 除数为零"},
    };
    std::string input = header + "\n";
    std::string expected = header + ",Lb,dL,Le,a0,Q,error\n";
    for (const auto& [fields, reason] : rows) {
        input += fields + "\n";
        expected += fields + ",,,,,," + reason + "\n";
    }
    EXPECT_EQ(run(input).table, expected);
}

// Every column at once, in an order no table would have: each value lands in its place, the
// project on the page and the case's name in the label, which is the first column the
// program does not read.
TEST(OptionalColumns, AllColumnsTogether) {
    const std::string header =
        "冻深,工程,k上限,H1,H2,Hd,m1,m2,h,m,b,k,L,Gs,运用,坝名,n,地区,安全系数,k下限,工况,级别,底高程,备注";
    const std::string row =
        "1.2,\"清河水库, 主坝\",150,30,5,33,3,2.5,8,1.5,2,100,200,2.68,非常,一号坝,0.4,平原滨海区,2.5,60,设计洪水位,3,"
        "102.5,旧";
    const TableRun result = run(header + "\r\n" + row + "\r\n");
    EXPECT_EQ(result.table, header + ",Lb,dL,Le,a0,Q,error\r\n" + row + testing::workedExampleDerived() + "\r\n");
    ASSERT_EQ(result.cases.size(), 1u);
    const sheet::CaseRecord& page = result.cases[0];
    ASSERT_TRUE(page.computed);
    EXPECT_EQ(page.label.text, "一号坝");
    EXPECT_EQ(page.project.text, "清河水库, 主坝");
    const CaseOptions& o = page.result.options;
    EXPECT_EQ(o.grade, 3);
    EXPECT_EQ(o.operation, Operation::Unusual);  // as given, over the design flood's normal
    EXPECT_EQ(o.levelCase, LevelCase::DesignFlood);
    EXPECT_EQ(o.region, Region::PlainsAndCoast);
    EXPECT_EQ(o.Gs, 2.68);
    EXPECT_EQ(o.n, 0.4);
    EXPECT_EQ(o.safetyFactor, 2.5);
    EXPECT_EQ(o.kLow, 60.0);
    EXPECT_EQ(o.kHigh, 150.0);
    EXPECT_EQ(o.frostDepth, 1.2);
    EXPECT_EQ(o.foundationElevation, 102.5);
}

// Options never carry over from one row to the next: each row starts from the defaults.
TEST(OptionalColumns, EachRowStartsFromTheDefaults) {
    const std::string row = testing::workedExampleRow();
    const TableRun result =
        run(testing::quantityHeader() + ",级别,运用,安全系数\n" + row + ",1,非常,3\n" + row + ",,,\n");
    ASSERT_EQ(result.cases.size(), 2u);
    EXPECT_EQ(result.cases[0].result.options.grade, 1);
    EXPECT_TRUE(untouched(result.cases[1].result.options));
}

// The label is the first column the program does not read: a table that starts with 级别 or
// 工程 still names its cases by their name column, or by their 工况 or number when it has none.
TEST(OptionalColumns, LabelIsTheFirstColumnTheProgramDoesNotRead) {
    struct Case {
        const char* what;
        std::string header;  // before the ten quantities
        std::string fields;
        std::string label;
        std::string project;
    };
    const Case cases[] = {
        {"级别 first, then the name", "级别,坝名", "2,一号坝", "一号坝", ""},
        {"工程 first, then the name", "工程,坝名", "清河,一号坝", "一号坝", "清河"},
        {"工程 and options only: numbered", "工程,级别,运用", "清河,2,正常", "", "清河"},
        {"工况 with a name column: the name", "工况,坝名", "校核洪水位,一号坝", "一号坝", ""},
        {"工况 alone names the case", "工程,工况", "清河,校核洪水位", "校核洪水位", "清河"},
        {"blanks around the project", "工程", "  清河 ", "", "清河"},
        {"a blank project is none", "工程,case", " ,A", "A", ""},
        {"names match exactly: GS and 工程名 pass through", "GS,工程名", "2.7,清河", "2.7", ""},
        {"blanks around a header name", " 级别 ,\t工程\t,case", "2,清河,A", "A", "清河"},
    };
    const std::string row = testing::workedExampleRow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TableRun result = run(c.header + "," + testing::quantityHeader() + "\n" + c.fields + "," + row + "\n");
        ASSERT_EQ(result.cases.size(), 1u);
        EXPECT_TRUE(result.cases[0].computed);
        EXPECT_EQ(result.cases[0].label.text, c.label);
        EXPECT_EQ(result.cases[0].project.text, c.project);
    }
}

TEST(OptionalColumns, RefusesAColumnNamedTwice) {
    const std::string quantities = testing::quantityHeader();
    const std::vector<std::pair<std::string, std::string>> cases = {
        {quantities + ",级别,级别\n", "第 1 行：表头中 级别 列出现了两次"},
        {"工程," + quantities + ", 工程\n", "第 1 行：表头中 工程 列出现了两次"},
        {gbk("k下限,") + quantities + gbk(",k下限\n"), "第 1 行：表头中 k下限 列出现了两次"},
    };
    for (const auto& [input, message] : cases) {
        try {
            run(input);
            ADD_FAILURE() << "accepted: " << input;
        } catch (const RunError& error) {
            EXPECT_EQ(error.what(), message);
        }
    }
}

// A GBK table, as a Chinese Excel saves it: its Chinese headers are found, its 运用 read, its
// 工程 comes to the sheet in UTF-8 and shortened as a label is, and a refused value's reason
// goes into the error column in GBK.
TEST(OptionalColumns, GbkTable) {
    const std::size_t longest = sheet::kLongestShownText;
    std::string longProject;
    for (std::size_t i = 0; i < longest + 3; ++i) longProject += "坝";
    const std::string header = gbk("工程,坝名,运用,级别,底高程,") + testing::quantityHeader();
    const std::string row = testing::workedExampleRow();
    const std::string input = header + "\r\n" + gbk("清河水库,一号坝,非常,2,85.5,") + row + "\r\n" +
                              gbk(longProject + ",二号坝,校核,2,85.5,") + row + "\r\n";
    const TableRun result = run(input);
    EXPECT_EQ(result.table, header + gbk(",Lb,dL,Le,a0,Q,error") + "\r\n" + gbk("清河水库,一号坝,非常,2,85.5,") + row +
                                testing::workedExampleDerived() + "\r\n" + gbk(longProject + ",二号坝,校核,2,85.5,") +
                                row + ",,,,,," + gbk("运用 列应为“正常”或“非常”") + "\r\n");
    ASSERT_EQ(result.cases.size(), 2u);
    const sheet::CaseRecord& first = result.cases[0];
    ASSERT_TRUE(first.computed);
    EXPECT_EQ(first.label.text, "一号坝");
    EXPECT_EQ(first.project.text, "清河水库");
    EXPECT_EQ(first.result.options.operation, Operation::Unusual);
    EXPECT_EQ(first.result.options.grade, 2);
    EXPECT_EQ(first.result.options.foundationElevation, 85.5);
    const sheet::CaseRecord& second = result.cases[1];
    ASSERT_FALSE(second.computed);
    EXPECT_EQ(second.label.text, "二号坝");
    EXPECT_EQ(second.project.text, longProject.substr(0, longest * 3));
    EXPECT_TRUE(second.project.shortened);
    EXPECT_EQ(second.error.text, "运用 列应为“正常”或“非常”");
}

// The whole sheet of a table with every column, a row that computes and one that fails: the
// sheet is written, and the failed case says why.
TEST(OptionalColumns, SheetOfATableWithTheColumns) {
    const std::string header = "工程,case,级别,运用,Gs,n,安全系数,k下限,k上限,冻深,底高程," + testing::quantityHeader();
    const std::string row = testing::workedExampleRow();
    const std::string input =
        header + "\n清河,A,2,正常,2.7,0.35,2,50,200,1.2,100," + row + "\n清河,B,9,,,,,,,,," + row + "\n";
    files::MemorySource source(input);
    files::MemorySink table;
    ResultTable result(table);
    SheetWriter sheet("1.00", "2026-12-13");
    RowWriter* const writers[] = {&result, &sheet};
    const RunSummary summary = runBatch(source, writers, {});
    EXPECT_EQ(summary.rows, 2u);
    EXPECT_EQ(summary.failedRows, 1u);
    files::MemorySink out;
    sheet.finish(out);
    EXPECT_NE(out.text.find("级别 列应为 1～5 的整数"), std::string::npos);
}

}  // namespace
}  // namespace veltrane::batch
