// Workbooks as tables of cases: the same cases give the same results from a workbook, by
// either writer, as from the CSV; each kind of cell Excel writes comes through or fails its
// row naming the cell; and a workbook that cannot or must not be read is refused before
// anything is written.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_run.h"
#include "batch/beside_writers.h"
#include "batch/csv_reader.h"
#include "batch/result_table.h"
#include "batch/run_error.h"
#include "files/memory_streams.h"

namespace veltrane::batch {
namespace {

// tests/batch/workbooks, as tools/make-workbook-fixtures wrote it.
const std::map<std::string_view, std::string_view> kWorkbooks = {
#include "workbook_fixtures.inc"
};

std::string fixture(std::string_view name) { return std::string(kWorkbooks.at(name)); }

struct Outcome {
    std::string results;
    RunSummary summary;
    std::vector<FailedRow> failures;
};

Outcome run(std::string table) {
    files::MemorySource source(std::move(table));
    files::MemorySink sink;
    ResultTable results(sink);
    FailedRows failed;
    RowWriter* const writers[] = {&results, &failed};
    const RunSummary summary = runBatch(source, writers, RunOptions{});
    return {sink.text, summary, failed.named};
}

// Each record of a result table as its fields' values.
std::vector<std::vector<std::string>> fieldsOf(const std::string& results) {
    files::MemorySource source(results);
    CsvReader reader(source, ',');
    std::vector<std::vector<std::string>> records;
    Record record;
    std::string scratch;
    while (reader.next(record)) {
        std::vector<std::string>& fields = records.emplace_back();
        for (const FieldSpan& field : record.fields) fields.emplace_back(fieldValue(record.text, field, scratch));
    }
    return records;
}

// The columns the program adds, of every record: everything after the table's own columns.
std::vector<std::vector<std::string>> resultColumns(const std::string& results, std::size_t tableColumns) {
    std::vector<std::vector<std::string>> columns;
    for (const std::vector<std::string>& fields : fieldsOf(results))
        columns.emplace_back(fields.begin() + static_cast<std::ptrdiff_t>(tableColumns), fields.end());
    return columns;
}

constexpr std::size_t kCasesColumns = 11;  // 工况 and the ten quantities

TEST(Workbook, EitherWritersWorkbookGivesTheCsvsResultsByteForByte) {
    const Outcome csv = run(fixture("cases.csv"));
    ASSERT_EQ(csv.summary.rows, 7u);
    for (const char* name : {"openpyxl.xlsx", "libreoffice.xlsx"}) {
        SCOPED_TRACE(name);
        const Outcome workbook = run(fixture(name));
        EXPECT_EQ(resultColumns(workbook.results, kCasesColumns), resultColumns(csv.results, kCasesColumns));
        EXPECT_EQ(fieldsOf(workbook.results)[2][0], "左岸, \"老坝\"");
        // UTF-8 with its mark, which Excel needs to show the Chinese; lines as Excel ends them.
        EXPECT_TRUE(workbook.results.starts_with("\xEF\xBB\xBF工况,H1,"));
        EXPECT_NE(
            workbook.results.find("200,69,12.857142857142858,81.85714285714286,3.732528463260607,100631.7736,\r\n"),
            std::string::npos);
        EXPECT_EQ(workbook.summary.failedRows, 1u);
    }
    // openpyxl's workbook has a note on its first sheet and the cases on 工况; LibreOffice's
    // one sheet is named after the file.
    EXPECT_EQ(run(fixture("openpyxl.xlsx")).summary.sheetName, "工况");
    EXPECT_EQ(run(fixture("libreoffice.xlsx")).summary.sheetName, "cases");
    EXPECT_EQ(csv.summary.sheetName, "");
}

// cell-kinds.xlsx is written as Excel writes: a prefixed namespace, shared and inline strings,
// rich text, entities, a formula's stored result, booleans and errors, rows left out.
TEST(Workbook, EachKindOfCellComesThroughOrFailsItsRowNamingTheCell) {
    const Outcome outcome = run(fixture("cell-kinds.xlsx"));
    const std::vector<std::vector<std::string>> records = fieldsOf(outcome.results);
    ASSERT_EQ(records.size(), 6u);
    // Header: "  H1  " without xml:space="preserve" is H1.
    EXPECT_EQ(records[0][1], "H1");
    // Rich text without its phonetic guide, blanks kept where preserved.
    EXPECT_EQ(records[1][0], "坝 段 ");
    EXPECT_EQ(records[1][1], "30");    // 10*3, stored
    EXPECT_EQ(records[1][9], "100");   // a formula's string result
    EXPECT_EQ(records[1][10], "200");  // 2.0000000000000000E2
    EXPECT_EQ(records[1].back(), "");
    // Character references, entities and Excel's escape of a carriage return.
    EXPECT_EQ(records[2][0], "三3<&>\r");
    EXPECT_EQ(records[2][4], "TRUE");
    EXPECT_EQ(records[4][2], "#DIV/0!");
    EXPECT_EQ(records[5][0], "未算");
    EXPECT_EQ(records[5][3], "");

    const std::vector<FailedRow> expected = {
        {5, "m1 列的单元格 E5 是逻辑值 TRUE，不是数"},
        {7, "H2 列的单元格 C7 是错误值 #DIV/0!"},
        {8, "Hd 列的单元格 D8：公式没有计算结果，请在 Excel 中保存一次"},
    };
    const std::size_t failedRecords[] = {2, 4, 5};
    ASSERT_EQ(outcome.failures.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(outcome.failures[i].row, expected[i].row);
        EXPECT_EQ(outcome.failures[i].reason, expected[i].reason);
        EXPECT_EQ(records[failedRecords[i]].back(), expected[i].reason);
    }

    // Row 6 holds seventeen-digit numbers as Excel stores them: the same bits as the same
    // doubles typed into a CSV.
    const std::string typed =
        "工况,H1,H2,Hd,m1,m2,h,m,b,k,L\n精确,29.999999999999996,5.000000000000001,"
        "33.333333333333336,3,2.5,8,1.5,2,0.30000000000000004,0.001\n";
    const std::vector<std::vector<std::string>> fromCsv = resultColumns(run(typed).results, kCasesColumns);
    EXPECT_EQ(std::vector(records[3].begin() + kCasesColumns, records[3].end()), fromCsv[1]);
    EXPECT_EQ(std::vector(records[3].begin() + 1, records[3].begin() + kCasesColumns),
              std::vector<std::string>({"29.999999999999996", "5.000000000000001", "33.333333333333336", "3", "2.5",
                                        "8", "1.5", "2", "0.30000000000000004", "0.001"}));
}

// The header's last name sets the columns; blanks right of it are nothing, a value is refused.
TEST(Workbook, AValueRightOfTheHeaderIsRefusedNamingItsCell) {
    try {
        run(fixture("beyond-header.xlsx"));
        ADD_FAILURE() << "read";
    } catch (const TableError& error) {
        EXPECT_STREQ(error.what(), "第 3 行：单元格 M3 在表头最后一列（J 列）的右边，没有列名；请删去它或给它一个列名");
    }
}

// The archive's central directory: each entry's header, found by its signature.
std::vector<std::size_t> directoryEntries(const std::string& archive) {
    std::vector<std::size_t> at;
    for (std::size_t p = archive.find("PK\x01\x02"); p != std::string::npos; p = archive.find("PK\x01\x02", p + 4))
        at.push_back(p);
    return at;
}

void put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
}

// The directory entry of the part named.
std::size_t entryNamed(const std::string& archive, std::string_view name) {
    for (std::size_t at : directoryEntries(archive))
        if (archive.compare(at + 46, name.size(), name) == 0) return at;
    ADD_FAILURE() << "no " << name << " in the directory";
    return 0;
}

// The worksheet of the cases: openpyxl's second sheet, the one sheet of those written by hand.
std::size_t sheetEntry(const std::string& archive) { return entryNamed(archive, "xl/worksheets/sheet2.xml"); }
std::size_t onlySheetEntry(const std::string& archive) { return entryNamed(archive, "xl/worksheets/sheet1.xml"); }

struct Refusal {
    const char* what;
    std::function<std::string()> workbook;
    const char* reason;  // a part of what the engineer is told
};

TEST(Workbook, HostileAndUnreadableWorkbooksAreRefusedBeforeAnythingIsWritten) {
    const std::string good = fixture("openpyxl.xlsx");
    const std::vector<Refusal> refusals = {
        {"a zip bomb: a sheet that unpacks to 600 times its size", [] { return fixture("bomb.xlsx"); }, "解压后超过"},
        {"a zip bomb whose directory says it unpacks to one byte",
         [] {
             std::string bytes = fixture("bomb.xlsx");
             put32(bytes, onlySheetEntry(bytes) + 24, 1);
             return bytes;
         },
         "解压后超过"},
        {"an entry listed as larger than 1 GB",
         [&] {
             std::string bytes = good;
             put32(bytes, sheetEntry(bytes) + 24, 0x40000001);
             put32(bytes, sheetEntry(bytes) + 20, 0x01000000);
             return bytes;
         },
         "解压后超过 1 GB"},
        {"an entry that unpacks to more than its listed size",
         [&] {
             std::string bytes = good;
             put32(bytes, sheetEntry(bytes) + 24, 10);
             return bytes;
         },
         "工作簿已损坏"},
        {"encrypted entries",
         [&] {
             std::string bytes = good;
             for (std::size_t at : directoryEntries(bytes)) bytes[at + 8] = static_cast<char>(bytes[at + 8] | 1);
             return bytes;
         },
         "已加密"},
        {"an encrypted workbook (a compound document)", [] { return fixture("encrypted.xlsx"); }, "已加密"},
        {"an old .xls", [] { return fixture("old.xls"); }, "旧的二进制 Excel 工作簿（.xls）"},
        {"cut short", [&] { return good.substr(0, good.size() / 2); }, "工作簿已损坏"},
        {"cut to its signature", [&] { return good.substr(0, 4); }, "工作簿已损坏"},
        {"a damaged sheet",
         [&] {
             std::string bytes = good;
             const std::size_t entry = sheetEntry(bytes);
             const std::size_t offset =
                 static_cast<unsigned char>(bytes[entry + 42]) | static_cast<unsigned char>(bytes[entry + 43]) << 8;
             bytes[offset + 30 + 24 + 20] ^= 0x55;  // inside the packed data
             return bytes;
         },
         "工作簿已损坏"},
        {"a row past 1,048,576", [] { return fixture("too-many-rows.xlsx"); }, "超过 1048576 行"},
        {"a cell of 32,768 characters", [] { return fixture("long-cell.xlsx"); }, "单元格 A1 超过 32767 个字符"},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        files::MemorySource source(refusal.workbook());
        files::MemorySink sink;
        try {
            runBatch(source, sink, RunOptions{});
            ADD_FAILURE() << "read";
        } catch (const RunError& error) {
            EXPECT_NE(std::string(error.what()).find(refusal.reason), std::string::npos) << error.what();
        }
        EXPECT_EQ(sink.text, "");
    }
}

}  // namespace
}  // namespace veltrane::batch
