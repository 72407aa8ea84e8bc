#include "batch/batch_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/run_error.h"
#include "files/memory_streams.h"
#include "files/text_encoding.h"
#include "files/utf16.h"
#include "tests/batch/table_generator.h"
#include "tests/batch/utf16_text.h"
#include "tests/batch/worked_example_row.h"

#ifdef __linux__
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>
#endif

namespace veltrane::batch {
namespace {

constexpr const char* kHeader = "H1,H2,Hd,m1,m2,h,m,b,k,L";
constexpr const char* kDerived = ",Lb,dL,Le,a0,Q,error";

struct Outcome {
    std::string output;
    RunSummary summary;
};

Outcome run(const std::string& input, RunOptions options = {}, std::size_t piece = std::string::npos) {
    files::MemorySource source(input, piece);
    files::MemorySink sink;
    const RunSummary summary = runBatch(source, sink, options);
    return {sink.text, summary};
}

struct RowCase {
    const char* what;
    std::string fields;   // in header order
    std::string derived;  // Lb,dL,Le,a0,Q,error
};

// One table in which each way a row can fail sits between rows that compute.
TEST(BatchRun, EachRowComputesOrFailsOnItsOwn) {
    const std::vector<RowCase> rows = {
        {"worked example", testing::workedExampleRow(), testing::workedExampleDerived().substr(1)},
        {"zero divisor of dL", "30,5,33,-0.5,2.5,8,1.5,2,100,200", ",,,,,11 除数为零"},
        {"depths exchanged", "5,30,33,3,2.5,8,1.5,2,100,200",
         "181.5,2.142857142857143,183.64285714285714,1.6938606968408578,-53337.2668,"},
        {"all zero: 0 ÷ 0 for Q", "0,0,0,0,0,0,0,0,0,0", ",,,,,11 除数为零"},
        {"Q beyond the currency range", "30,5,33,3,2.5,8,1.5,2,1e13,200", ",,,,,6 溢出"},
        {"Q just inside the currency range", "30,5,33,3,2.5,8,1.5,2,1e10,200",
         "69,12.857142857142858,81.85714285714286,3.732528463260607,10063177358583.6016,"},
        {"a square beyond the Double range", "1e160,5,33,3,2.5,8,1.5,2,100,200", ",,,,,6 溢出"},
        {"empty field", "30,,33,3,2.5,8,1.5,2,100,200", ",,,,,H2 列为空"},
        {"letters", "30,5,33,3,2.5,8,abc,2,100,200", ",,,,,m 列不是数字"},
        {"text after the number", "30,5,33,3,2.5,8,1.5,2m,100,200", ",,,,,b 列不是数字"},
        {"blanks only", "30,5,33,3,2.5,8,1.5,2,100, ", ",,,,,L 列不是数字"},
        {"number beyond the Double range", "30,5,33,3,2.5,8,1.5,2,1e999,200", ",,,,,k 列：6 溢出"},
        {"first bad field named", "30,5,x,y,2.5,8,1.5,2,100,200", ",,,,,Hd 列不是数字"},
        {"read as the window reads: blanks, full width, quotes", " 30 ,\"5\",３３,3,2.5,8,1.5,+2,1E2,2 00",
         "69,12.857142857142858,81.85714285714286,3.732528463260607,100631.7736,"},
    };
    std::string input = std::string(kHeader) + "\n";
    std::string expected = std::string(kHeader) + kDerived + "\n";
    std::uint64_t failures = 0;
    for (const RowCase& row : rows) {
        input += row.fields + "\n";
        expected += row.fields + "," + row.derived + "\n";
        if (!row.derived.ends_with(',')) ++failures;
    }
    const Outcome result = run(input);
    EXPECT_EQ(result.output, expected);
    EXPECT_EQ(result.summary.rows, rows.size());
    EXPECT_EQ(result.summary.failedRows, failures);
}

// A GBK table is read as the window reads its boxes, full-width digits too, and its fields are
// carried into the result in GBK, untouched.
TEST(BatchRun, ReadsFullWidthDigitsOfAGbkTable) {
    const std::string row = files::gbkFromUtf8("名,３０,５,33,3,2.5,8,1.5,2,100,200").value();
    const std::string input = files::gbkFromUtf8("坝,").value() + kHeader + "\n" + row + "\n";
    const Outcome result = run(input, {',', 1, TextEncoding::Gbk});
    EXPECT_EQ(result.output, files::gbkFromUtf8("坝,").value() + kHeader + kDerived + "\n" + row +
                                 ",69,12.857142857142858,81.85714285714286,3.732528463260607,100631.7736,\n");
    EXPECT_EQ(result.summary.failedRows, 0u);
}

TEST(BatchRun, CarriesEveryColumnAsItCame) {
    const std::string input =
        "case,L,k,b,m,h,m2,m1,Hd,H2,H1,\"note, free\"\n"
        "\"Dam \"\"A\"\", crest 33\",200,100,2,1.5,8,2.5,3,33,5,30,\"two\nlines\"\n"
        "B,200,100,2,1.5,8,2.5,3,33,30,5,\n";
    const std::string expected =
        "case,L,k,b,m,h,m2,m1,Hd,H2,H1,\"note, free\",Lb,dL,Le,a0,Q,error\n"
        "\"Dam \"\"A\"\", crest 33\",200,100,2,1.5,8,2.5,3,33,5,30,\"two\nlines\","
        "69,12.857142857142858,81.85714285714286,3.732528463260607,100631.7736,\n"
        "B,200,100,2,1.5,8,2.5,3,33,30,5,,181.5,2.142857142857143,183.64285714285714,1.6938606968408578,-53337.2668,\n";
    for (std::size_t piece : {std::size_t{1}, std::string::npos}) EXPECT_EQ(run(input, {}, piece).output, expected);
}

TEST(BatchRun, KeepsTheByteOrderMarkLineEndingsAndDelimiter) {
    const std::string bomCrLf =
        "\xEF\xBB\xBF" + testing::quantityHeader() + "\r\n" + testing::workedExampleRow() + "\r\n";
    EXPECT_EQ(
        run(bomCrLf).output,
        "\xEF\xBB\xBF"
        "H1,H2,Hd,m1,m2,h,m,b,k,L,Lb,dL,Le,a0,Q,error\r\n"
        "30,5,33,3,2.5,8,1.5,2,100,200,69,12.857142857142858,81.85714285714286,3.732528463260607,100631.7736,\r\n");

    const std::string tabs =
        "H1\tH2\tHd\tm1\tm2\th\tm\tb\tk\tL\tname\n30\t5\t33\t-0.5\t2.5\t8\t1.5\t2\t100\t200\ta,b\n";
    EXPECT_EQ(run(tabs, {'\t', 1, std::nullopt}).output,
              "H1\tH2\tHd\tm1\tm2\th\tm\tb\tk\tL\tname\tLb\tdL\tLe\ta0\tQ\terror\n"
              "30\t5\t33\t-0.5\t2.5\t8\t1.5\t2\t100\t200\ta,b\t\t\t\t\t\t11 除数为零\n");
}

// Excel's "Unicode 文本": UTF-16 with its mark, tab-separated. Read in either byte order and in
// pieces that cut units and pairs of surrogates in two; the result comes back in the same
// encoding, its error column too. "上" and "三" hold the bytes of a line end and a tab.
TEST(BatchRun, ReadsAndWritesUtf16InItsByteOrder) {
    const std::u16string table =
        u"上游工况\tH1\tH2\tHd\tm1\tm2\th\tm\tb\tk\tL\r\n"
        u"三号坝\U0001F30A\t30\t5\t33\t3\t2.5\t8\t1.5\t2\t100\t200\r\n"
        u"\t\t\r\n"
        u"乙\t30\t5\t33\t-0.5\t2.5\t8\t1.5\t2\t100\t200\r\n";
    const std::u16string expected =
        u"上游工况\tH1\tH2\tHd\tm1\tm2\th\tm\tb\tk\tL\tLb\tdL\tLe\ta0\tQ\terror\r\n"
        u"三号坝\U0001F30A\t30\t5\t33\t3\t2.5\t8\t1.5\t2\t100\t200\t69\t12.857142857142858\t81.85714285714286\t"
        u"3.732528463260607\t100631.7736\t\r\n"
        u"乙\t30\t5\t33\t-0.5\t2.5\t8\t1.5\t2\t100\t200\t\t\t\t\t\t11 除数为零\r\n";
    for (const files::Utf16Order order : {files::Utf16Order::littleEndian, files::Utf16Order::bigEndian}) {
        for (std::size_t piece : {std::size_t{1}, std::size_t{3}, std::string::npos}) {
            SCOPED_TRACE(piece);
            const Outcome outcome = run(testing::utf16Bytes(table, order), {'\t', 1, std::nullopt}, piece);
            EXPECT_EQ(outcome.summary.rows, 2u);
            EXPECT_EQ(outcome.summary.failedRows, 1u);
            EXPECT_EQ(outcome.output, testing::utf16Bytes(expected, order));
        }
    }
}

TEST(BatchRun, RefusesTablesItCannotRead) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "输入是空的"},
        {"\n\n", "输入是空的"},
        {"H1,H2,Hd,m1,m2,h,m,b,L\n", "第 1 行：表头缺少 k 列"},
        {"h1,H2,Hd,m1,m2,h,m,b,k,L\n", "第 1 行：表头缺少 H1 列"},
        {"H1,H2,Hd,m1,m2,h,m,b,k,L,H1\n", "第 1 行：表头中 H1 列出现了两次"},
        {"H1,H2,Hd,m1,m2,h,m,b,k,L\n30,5,33,3,2.5,8,1.5,2,100,200\n1,2,3\n", "第 3 行：有 3 个字段，而表头有 10 个"},
        {"H1,H2,Hd,m1,m2,h,m,b,k,L\n\"30\",5,33,3,2.5,8,1.5,2,100,\"200\n", "第 2 行：引号未闭合"},
        // Names that only look like a column's: a traditional input method, full-width letters.
        {"H1,H2,Hd,m1,m2,h,m,b,k,L,級別\n", "第 1 行：列名 級別 是否应为 级别？"},
        {"H1,H2,Hd,m1,m2,h,m,b,k,L,安全係數\n", "第 1 行：列名 安全係數 是否应为 安全系数？"},
        {"H1,H2,Hd,m1,m2,h,m,b,k,L, 凍深\n", "第 1 行：列名 凍深 是否应为 冻深？"},
        {"Ｈ１,H2,Hd,m1,m2,h,m,b,k,L\n", "第 1 行：列名 Ｈ１ 是否应为 H1？"},
        {"H1,H2,Hd,m1,m2,h,m,b,ｋ下限,k,L\n", "第 1 行：列名 ｋ下限 是否应为 k下限？"},
        {"H1,H2,Hd,m1,m2,h,m,b,k,L,工程,\xE5\xB7\xA5\xE7\xA8\x8B\xE3\x80\x80\n", "第 1 行：表头中 工程 列出现了两次"},
    };
    for (const auto& [input, message] : cases) {
        try {
            run(input);
            ADD_FAILURE() << "accepted: " << input;
        } catch (const RunError& error) {
            EXPECT_EQ(std::string(error.what()).rfind(message, 0), 0u) << error.what();
        }
    }
    // Blanks around a name are no part of it.
    EXPECT_EQ(run("H1, H2, Hd, m1, m2, h, m, b, k, L\n").summary.rows, 0u);
}

// A header cell that is a column's name once the blanks around it are set aside, full-width
// ones too, is that column: its cells are read, here a grade beyond the five there are.
TEST(BatchRun, ReadsAColumnWhoseNameHasBlanksAround) {
    for (const char* grade : {"级别", " 级别\t", "级别\xE3\x80\x80", "\xE3\x80\x80级别 "}) {
        SCOPED_TRACE(grade);
        const Outcome outcome = run(std::string(kHeader) + "," + grade + "\n" + testing::workedExampleRow() + ",9\n");
        EXPECT_EQ(outcome.summary.failedRows, 1u);
        EXPECT_TRUE(outcome.output.ends_with(",级别 列应为 1～5 的整数\n")) << outcome.output;
    }
}

// A row whose every cell is empty, or holds only blanks, is a blank row and skipped as one:
// a spreadsheet writes ",,,,,,,,,," for rows whose cells were formatted and left empty.
TEST(BatchRun, SkipsRowsOfEmptyCells) {
    const std::string row = testing::workedExampleRow() + "\n";
    const std::string clean = std::string(kHeader) + "\n" + row + row + row;
    const Outcome expected = run(clean);
    ASSERT_EQ(expected.summary.rows, 3u);
    const char* const blankRows[] = {
        ",,,,,,,,,\n",        ",,,,,,,,,\r\n,,,,,,,,,\r\n", " , ,\t,,,,,,,\n", "\"\",,,,,,,,,\"\"\n",
        ",,\xE3\x80\x80,,\n",  // a full-width blank, and fewer cells than the header has
        ",,,,,,,,,,,,,,,,\n",  // more
    };
    for (const char* blank : blankRows) {
        SCOPED_TRACE(blank);
        const std::string table = std::string(kHeader) + "\n" + blank + row + blank + row + row + blank;
        for (unsigned threads : {1u, 2u}) {
            const Outcome outcome = run(table, {',', threads, std::nullopt});
            EXPECT_EQ(outcome.summary.rows, 3u);
            EXPECT_EQ(outcome.summary.failedRows, 0u);
            EXPECT_EQ(outcome.output, expected.output);
        }
    }
    // A row with something in one cell is a row, and fails for the cells it lacks.
    EXPECT_EQ(run(std::string(kHeader) + "\n,,,,,,,,,x\n").summary.failedRows, 1u);
}

TEST(BatchRun, ThreadsChangeNoByte) {
    // Enough rows for many batches in flight at once, failures and quoted text among them.
    const std::string input = testing::generateTable(120'000, 2024);
    const Outcome single = run(input, {',', 1, std::nullopt});
    ASSERT_GT(single.summary.failedRows, 0u);
    ASSERT_LT(single.summary.failedRows, single.summary.rows);
    for (unsigned threads : {2u, 3u}) {
        const Outcome parallel = run(input, {',', threads, std::nullopt}, 65'536);
        EXPECT_TRUE(parallel.output == single.output) << threads << " threads";
        EXPECT_EQ(parallel.summary.rows, 120'000u);
        EXPECT_EQ(parallel.summary.failedRows, single.summary.failedRows);
    }
}

// A row far longer than a batch is written before the next batch is read, and the batch
// that held it gives its room back: neither changes a byte of the output.
TEST(BatchRun, LongRowsAmongShortOnesChangeNoByte) {
    std::string input = "case,H1,H2,Hd,m1,m2,h,m,b,k,L\n";
    for (std::uint32_t part = 0; part < 5; ++part) {
        const std::string table = testing::generateTable(3000, part);
        input += table.substr(table.find('\n') + 1);
        input += "\"" + std::string(std::size_t{3} << 20, 'x') + "\n\",30,5,33,-0.5,2.5,8,1.5,2,100,200\r\n";
    }
    const Outcome single = run(input, {',', 1, std::nullopt});
    EXPECT_EQ(single.summary.rows, 5u * 3001u);
    for (unsigned threads : {2u, 3u}) {
        const Outcome parallel = run(input, {',', threads, std::nullopt}, 65'536);
        EXPECT_TRUE(parallel.output == single.output) << threads << " threads";
        EXPECT_EQ(parallel.summary.failedRows, single.summary.failedRows);
    }
}

#ifdef __linux__
// A system that gives no thread (a user at the limit of processes) gets the run done on the
// caller's thread, not a program that stops dead.
TEST(BatchRun, NoThreadFromTheSystemComputesOnTheCallersThread) {
    const std::string input = testing::generateTable(20'000, 99);
    const Outcome single = run(input, {',', 1, std::nullopt});
    enum ChildSays { agrees = 0, differs = 1, cannotSwitchUser = 2, threadsStillStart = 3 };
    const pid_t process = fork();
    ASSERT_GE(process, 0);
    if (process == 0) {
        // The limit binds nobody who may raise it, so root runs this as an ordinary user.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(cannotSwitchUser);
        const rlimit one{1, 1};
        setrlimit(RLIMIT_NPROC, &one);
        try {
            std::thread([] {}).join();
            _exit(threadsStillStart);
        } catch (const std::system_error&) {
        }
        _exit(run(input, {',', 2, std::nullopt}, 65'536).output == single.output ? agrees : differs);
    }
    int status = 0;
    ASSERT_EQ(waitpid(process, &status, 0), process);
    ASSERT_TRUE(WIFEXITED(status)) << "the run stopped dead: " << status;
    if (WEXITSTATUS(status) == threadsStillStart) GTEST_SKIP() << "this system starts threads beyond the limit";
    EXPECT_EQ(WEXITSTATUS(status), agrees);
}
#endif

TEST(BatchRun, StopsAtMalformedTextWhileThreadsAreComputing) {
    std::string input = testing::generateTable(50'000, 7);
    input += "\"unclosed\n";
    EXPECT_THROW(run(input, {',', 2, std::nullopt}), TableError);
}

}  // namespace
}  // namespace veltrane::batch
