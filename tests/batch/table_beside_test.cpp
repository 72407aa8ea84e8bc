// A table run from a window: the files beside the table are what veltrane-batch writes, they
// appear whole or not at all, and the front end's answers are obeyed.

#include "batch/table_beside.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "batch/sheet_writer.h"
#include "tests/batch/program_fixture.h"
#include "tests/batch/table_generator.h"
#include "tests/batch/utf16_text.h"

namespace veltrane::batch {
namespace {

namespace fs = std::filesystem;
using testing::kTable;

// A front end that answers from a script and remembers what it was told.
class ScriptedFrontEnd : public TableBesideListener {
public:
    bool mayReplace(std::span<const std::string> existing) override {
        asked.emplace_back(existing.begin(), existing.end());
        return replace;
    }
    void progressed(double share) override { shares.push_back(share); }
    bool cancelRequested() override {
        const int poll = polls++;
        if (onPoll) onPoll(poll);
        return cancelFromPoll && poll >= *cancelFromPoll;
    }

    bool replace = true;
    std::optional<int> cancelFromPoll;     // the first poll answered yes, counted from 0
    std::function<void(int poll)> onPoll;  // what happens around the run while it is asked
    int polls = 0;
    std::vector<std::vector<std::string>> asked;
    std::vector<double> shares;
};

class TableBeside : public testing::ProgramFixture {
protected:
    BesideSummary runBeside(const std::string& table) { return runTableBeside(table, frontEnd); }
    void emptyFolder() {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }

    // What veltrane-batch writes for the table: its rows, and its sheet in the folder's "expected.html".
    std::pair<std::string, std::string> whatTheBatchWrites(const std::string& table, bool tabs) {
        const std::string sheet = file("expected.html");
        std::vector<std::string> arguments{table, "--sheet", sheet};
        if (tabs) arguments.push_back("--tsv");
        EXPECT_LE(run(arguments), kSomeRowsFailed) << error.text;
        const std::string written = contents(sheet);
        fs::remove(files::pathFromUtf8(sheet));
        return {output.text, written};
    }

    ScriptedFrontEnd frontEnd;
};

constexpr const char* kMixedCases =
    "case,H1,H2,Hd,m1,m2,h,m,b,k,L\r\n"
    "\"Dam A, west\",30,5,33,3,2.5,8,1.5,2,100,200\r\n"
    "Dam B,5,30,33,3,2.5,8,1.5,2,100,200\r\n"
    "Dam C,30,5,33,-0.5,2.5,8,1.5,2,100,200\r\n"
    "Dam D,30,5,33,3,2.5,8,1.5,,100,200\r\n";

std::string withTabs(std::string table) {
    for (char& c : table)
        if (c == ',') c = '\t';
    return table;
}

// Each kind of table the open dialog offers, named as the engineer names it: the results take
// the table's extension, its delimiter and its encoding.
TEST_F(TableBeside, WritesWhatTheBatchWritesBesideIt) {
    const std::string gbk =
        "\xB9\xA4\xBF\xF6,H1,H2,Hd,m1,m2,h,m,b,k,L\r\n"                       // 工况
        "\xCD\xC1\xCA\xAF\xB0\xD3\xBC\xD7,30,5,33,3,2.5,8,1.5,2,100,200\r\n"  // 土石坝甲
        "\xB0\xD3\xD2\xD2,30,5,33,3,2.5,8,1.5,2\xC3\xD7,100,200\r\n";         // 坝乙, 2米
    const std::string tabbed = withTabs(kMixedCases);
    // Excel's "Unicode 文本"; "上" holds the byte of a line end, "三" that of a tab.
    const std::string unicode = testing::utf16Bytes(
        u"上游工况\tH1\tH2\tHd\tm1\tm2\th\tm\tb\tk\tL\r\n"
        u"三号坝\t30\t5\t33\t3\t2.5\t8\t1.5\t2\t100\t200\r\n",
        files::Utf16Order::littleEndian);
    struct Case {
        const char* name;
        std::string table;
        bool tabs;
        const char* results;
        const char* sheet;
    };
    const Case cases[] = {
        {"工况 一.csv", kMixedCases, false, "工况 一-结果.csv", "工况 一-计算书.html"},
        {"cases.TSV", tabbed, true, "cases-结果.TSV", "cases-计算书.html"},
        {"gbk.txt", gbk, false, "gbk-结果.txt", "gbk-计算书.html"},
        {"tabs.txt", tabbed, true, "tabs-结果.txt", "tabs-计算书.html"},
        {"表", kMixedCases, false, "表-结果.csv", "表-计算书.html"},
        {"unicode.txt", unicode, true, "unicode-结果.txt", "unicode-计算书.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyFolder();
        const std::string table = file(c.name, &c.table);

        const BesideSummary summary = runBeside(table);
        ASSERT_EQ(summary.outcome, BesideOutcome::written) << summary.refusal;
        // Windows names the folder with its own separator.
        EXPECT_EQ(files::pathFromUtf8(summary.resultsPath), files::pathFromUtf8(file(c.results)));
        EXPECT_EQ(files::pathFromUtf8(summary.sheetPath), files::pathFromUtf8(file(c.sheet)));
        std::vector<std::string> expected{c.results, c.sheet, c.name};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(folderListing(), expected);
        const auto [results, sheet] = whatTheBatchWrites(table, c.tabs);
        EXPECT_EQ(results.starts_with("\xFF\xFE"), c.table.starts_with("\xFF\xFE"));
        EXPECT_EQ(contents(summary.resultsPath), results);
        EXPECT_EQ(contents(summary.sheetPath), sheet);
    }
    EXPECT_TRUE(frontEnd.asked.empty());
}

// The summary counts the rows and names the first few failures by the row a spreadsheet
// shows them in (the header is row 1); the result file names them all.
TEST_F(TableBeside, CountsAndNamesTheFirstFailures) {
    std::string table = "H1,H2,Hd,m1,m2,h,m,b,k,L\n";
    for (int row = 2; row <= 20; ++row)
        table += row % 3 == 0 ? "30,5,33,-0.5,2.5,8,1.5,2,100,200\n"
                 : row == 4   ? "30,5,33,3,2.5,8,1.5,x,100,200\n"
                              : "30,5,33,3,2.5,8,1.5,2,100,200\n";
    const BesideSummary summary = runBeside(file("t.csv", &table));
    ASSERT_EQ(summary.outcome, BesideOutcome::written) << summary.refusal;
    EXPECT_EQ(summary.computed, 12u);
    EXPECT_EQ(summary.failed, 7u);
    const std::vector<std::pair<std::uint64_t, std::string>> expected{
        {3, "11 除数为零"}, {4, "b 列不是数字"}, {6, "11 除数为零"}, {9, "11 除数为零"}, {12, "11 除数为零"}};
    ASSERT_EQ(summary.firstFailures.size(), kFailedRowsNamed);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(summary.firstFailures[i].row, expected[i].first) << i;
        EXPECT_EQ(summary.firstFailures[i].reason, expected[i].second) << i;
    }
}

// A table of more cases than a browser opens comfortably gets its results and no sheet; an
// earlier sheet beside it stays as it was. One case fewer gets its sheet.
TEST_F(TableBeside, WritesTheSheetOnlyForSmallTables) {
    std::string table = "case,H1,H2,Hd,m1,m2,h,m,b,k,L\n";
    for (std::size_t row = 0; row < kMostSheetCases; ++row) table += "x,30,5,33,3,2.5,8,1.5,,100,200\n";
    const std::string earlier = "an earlier sheet\n";
    const std::string sheet = file("t-计算书.html", &earlier);

    BesideSummary summary = runBeside(file("t.csv", &table));
    ASSERT_EQ(summary.outcome, BesideOutcome::written) << summary.refusal;
    EXPECT_EQ(files::pathFromUtf8(summary.sheetPath), files::pathFromUtf8(sheet));
    EXPECT_NE(contents(sheet), earlier);

    file("t-计算书.html", &earlier);
    table += "y,30,5,33,3,2.5,8,1.5,2,100,200\n";
    summary = runBeside(file("t.csv", &table));
    ASSERT_EQ(summary.outcome, BesideOutcome::written) << summary.refusal;
    EXPECT_EQ(summary.failed, kMostSheetCases);
    EXPECT_EQ(summary.computed, 1u);
    EXPECT_EQ(summary.sheetPath, "");
    EXPECT_EQ(contents(sheet), earlier);
    EXPECT_EQ(run({file("t.csv")}), kSomeRowsFailed);
    EXPECT_EQ(contents(summary.resultsPath), output.text);
    EXPECT_EQ(folderListing(), (std::vector<std::string>{"t-结果.csv", "t-计算书.html", "t.csv"}));
}

// A table veltrane-batch refuses is refused in its words, and nothing is written.
TEST_F(TableBeside, RefusesWhatTheBatchRefuses) {
    const struct {
        const char* what;
        std::optional<std::string> table;  // none: no such file
    } cases[] = {
        {"empty", ""},
        {"no k column", "H1,H2,Hd,m1,m2,h,m,b,L\n30,5,33,3,2.5,8,1.5,2,200\n"},
        {"ragged", std::string(kTable) + "1,2\n"},
        {"open quote", std::string(kTable) + "30,5,33,3,2.5,8,1.5,2,100,\"200\n"},
        {"missing", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        emptyFolder();
        const std::string table = c.table ? file("工况.csv", &*c.table) : file("工况.csv");

        const BesideSummary summary = runBeside(table);
        EXPECT_EQ(summary.outcome, BesideOutcome::refused);
        EXPECT_EQ(folderListing(), c.table ? std::vector<std::string>{"工况.csv"} : std::vector<std::string>{});
        EXPECT_EQ(run({table}), kRunFailed);
        EXPECT_EQ("veltrane-batch: " + summary.refusal + "\n", error.text);
    }
}

#ifndef _WIN32
// A name beside the table that leads to the table or to the other file of the pair is refused
// as veltrane-batch refuses such a sheet: written there, the sheet would replace the table, or
// the results would be lost under it. Nothing is written and the table stays as it was.
TEST_F(TableBeside, RefusesASheetThatLeadsToTheTableOrTheResults) {
    const std::string earlier = "earlier\n";
    const struct {
        const char* what;
        const char* linked;  // the name beside the table made a link
        const char* to;
        const char* refusal;  // the start of the reason
    } cases[] = {
        {"sheet to the table", "t-计算书.html", "t.csv", "计算书 "},
        {"sheet to the results", "t-计算书.html", "t-结果.csv", "计算书 "},
        {"results to the sheet", "t-结果.csv", "t-计算书.html", "计算书 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        emptyFolder();
        const std::string table = file("t.csv", &kTable);
        if (!fs::exists(files::pathFromUtf8(file(c.to)))) file(c.to, &earlier);
        fs::create_symlink(c.to, files::pathFromUtf8(file(c.linked)));

        const BesideSummary summary = runBeside(table);
        EXPECT_EQ(summary.outcome, BesideOutcome::refused);
        EXPECT_TRUE(summary.refusal.starts_with(c.refusal)) << summary.refusal;
        EXPECT_EQ(contents(table), kTable);
        EXPECT_EQ(contents(file(c.to)), c.to == std::string("t.csv") ? kTable : earlier);
        EXPECT_TRUE(fs::is_symlink(files::pathFromUtf8(file(c.linked))));
    }
}
#endif

// A named pipe opened for reading after a few seconds, and kept open until the end, so that a
// run that opened it for writing goes on instead of waiting for ever. Nothing on Windows,
// where opening a pipe does not wait.
class LatePipeReader {
public:
    explicit LatePipeReader(const std::string& name) {
#ifndef _WIN32
        thread_ = std::thread([this, name] {
            std::unique_lock lock(mutex_);
            if (ended_.wait_for(lock, std::chrono::seconds(5), [this] { return done_; })) return;
            struct stat status {};
            if (stat(name.c_str(), &status) == 0 && S_ISFIFO(status.st_mode))
                descriptor_ = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        });
#else
        static_cast<void>(name);
#endif
    }
    ~LatePipeReader() {
#ifndef _WIN32
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        ended_.notify_all();
        thread_.join();
        if (descriptor_ >= 0) close(descriptor_);
#endif
    }

private:
#ifndef _WIN32
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    int descriptor_ = -1;
    std::thread thread_;
#endif
};

// What stands where a file beside the table is to go and cannot be written is refused before
// the question and before any work, with what it is: a folder, a pipe (nobody reads it, and
// opening it to write would wait for ever), a device, or another name of the table (the
// results would replace it). The question never comes and the table stays as it was.
TEST_F(TableBeside, RefusesWhatStandsWhereAFileIsToGoAtOnce) {
    const struct {
        const char* what;
        std::function<void(const BesideFiles& beside, const std::string& table)> plant;
        const char* reasonEnd;  // how the refusal ends
    } cases[] = {
        {"a folder as the results",
         [](const BesideFiles& beside, const std::string&) {
             fs::create_directory(files::pathFromUtf8(beside.results));
         },
         " 是一个目录"},
        {"a folder as the sheet",
         [](const BesideFiles& beside, const std::string&) { fs::create_directory(files::pathFromUtf8(beside.sheet)); },
         " 是一个目录"},
        {"a hard link to the table as the results",
         [](const BesideFiles& beside, const std::string& table) {
             fs::create_hard_link(files::pathFromUtf8(table), files::pathFromUtf8(beside.results));
         },
         "写结果会把表替换掉；请删去或改名 "},
#ifndef _WIN32
        {"a link to the table as the results",
         [](const BesideFiles& beside, const std::string&) { fs::create_symlink("t.csv", beside.results); },
         "写结果会把表替换掉；请删去或改名 "},
        {"a named pipe as the results",
         [](const BesideFiles& beside, const std::string&) { ASSERT_EQ(mkfifo(beside.results.c_str(), 0600), 0); },
         "不是普通文件，不能把结果写在那里：它是命名管道"},
        {"a link to a device as the results",
         [](const BesideFiles& beside, const std::string&) { fs::create_symlink("/dev/null", beside.results); },
         "不是普通文件，不能把结果写在那里：它是设备"},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        emptyFolder();
        frontEnd.asked.clear();
        const std::string table = file("t.csv", &kTable);
        const BesideFiles beside = filesBeside(table);
        c.plant(beside, table);
        const std::vector<std::string> before = folderListing();
        // Should the run open a pipe nobody reads, the pipe is read after a while, so that
        // the test fails rather than waits for ever.
        const LatePipeReader reader(beside.results);

        const BesideSummary summary = runBeside(table);
        EXPECT_EQ(summary.outcome, BesideOutcome::refused);
        EXPECT_NE(summary.refusal.find(c.reasonEnd), std::string::npos) << summary.refusal;
        EXPECT_TRUE(frontEnd.asked.empty());
        EXPECT_EQ(contents(table), kTable);
        EXPECT_EQ(folderListing(), before);
    }
}

#ifdef _WIN32
// A spreadsheet keeps the file it shows open and lets nobody delete it. Whichever of the pair
// it holds, neither is replaced, and the engineer is told which file is in use; veltrane-batch
// writing the same pair does the same.
TEST_F(TableBeside, ReplacesNeitherFileWhileAnotherProgramHoldsOne) {
    const std::string earlier = "earlier\n";
    for (const char* held : {"t-结果.csv", "t-计算书.html"}) {
        SCOPED_TRACE(held);
        emptyFolder();
        const std::string table = file("t.csv", &kTable);
        const BesideFiles beside = filesBeside(table);
        file("t-结果.csv", &earlier);
        file("t-计算书.html", &earlier);
        const HANDLE spreadsheet = CreateFileW(files::pathFromUtf8(file(held)).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(spreadsheet, INVALID_HANDLE_VALUE);
        const std::string heldName = held == std::string("t-结果.csv") ? beside.results : beside.sheet;

        const BesideSummary summary = runBeside(table);
        const int status = run({table, "-o", beside.results, "--sheet", beside.sheet});
        CloseHandle(spreadsheet);
        EXPECT_EQ(summary.outcome, BesideOutcome::refused);
        EXPECT_EQ(summaryText(summary), "批量计算未能完成，没有写入任何文件。\n\n无法把结果放到输出文件 " + heldName +
                                            " 的位置：文件正被别的程序使用");
        EXPECT_EQ(status, kRunFailed);
        EXPECT_EQ(error.text, "veltrane-batch: 无法把结果放到输出文件 " + heldName + " 的位置：文件正被别的程序使用\n");
        EXPECT_EQ(contents(beside.results), earlier);
        EXPECT_EQ(contents(beside.sheet), earlier);
        EXPECT_EQ(folderListing(), (std::vector<std::string>{"t-结果.csv", "t-计算书.html", "t.csv"}));
    }

    // A table of too many cases for a sheet leaves the sheet alone, and may do so while it is held.
    std::string large = "H1,H2,Hd,m1,m2,h,m,b,k,L\n";
    for (std::size_t row = 0; row <= kMostSheetCases; ++row) large += "30,5,33,3,2.5,8,1.5,2,100,200\n";
    const std::string table = file("t.csv", &large);
    const HANDLE browser = CreateFileW(files::pathFromUtf8(file("t-计算书.html")).c_str(), GENERIC_READ,
                                       FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(browser, INVALID_HANDLE_VALUE);
    const BesideSummary summary = runBeside(table);
    CloseHandle(browser);
    EXPECT_EQ(summary.outcome, BesideOutcome::written) << summary.refusal;
    EXPECT_EQ(summary.computed, kMostSheetCases + 1);
    EXPECT_EQ(contents(file("t-计算书.html")), earlier);
}
#endif

// Existing files are named in one question; no keeps them and writes nothing.
TEST_F(TableBeside, ReplacesOnlyWhenTheFrontEndSaysSo) {
    const std::string table = file("t.csv", &kTable);
    const std::string earlier = "earlier\n";
    const std::string results = file("t-结果.csv", &earlier);
    const std::string sheet = file("t-计算书.html");

    frontEnd.replace = false;
    EXPECT_EQ(runBeside(table).outcome, BesideOutcome::notReplaced);
    EXPECT_EQ(contents(results), earlier);
    EXPECT_EQ(folderListing(), (std::vector<std::string>{"t-结果.csv", "t.csv"}));

    file("t-计算书.html", &earlier);
    EXPECT_EQ(runBeside(table).outcome, BesideOutcome::notReplaced);
    EXPECT_EQ(contents(results), earlier);
    EXPECT_EQ(contents(sheet), earlier);
    const BesideFiles beside = filesBeside(table);
    EXPECT_EQ(frontEnd.asked,
              (std::vector<std::vector<std::string>>{{beside.results}, {beside.results, beside.sheet}}));

    frontEnd.replace = true;
    EXPECT_EQ(runBeside(table).outcome, BesideOutcome::written);
    EXPECT_EQ(contents(results), testing::kResult);
    EXPECT_NE(contents(sheet), earlier);
    EXPECT_EQ(frontEnd.asked.size(), 3u);
}

// Cancelled at any moment it is asked, the run leaves the folder as it found it: no new
// file, an earlier result untouched, no temporary file.
TEST_F(TableBeside, CancelledLeavesNothingBehind) {
    const struct {
        const char* what;
        std::string table;
    } cases[] = {
        {"with a sheet", testing::generateTable(300, 1)},
        {"several batches", testing::generateTable(12000, 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        emptyFolder();
        const std::string table = file("t.csv", &c.table);
        frontEnd.cancelFromPoll.reset();
        frontEnd.polls = 0;
        // Counts the polls of a whole run, whose files are then taken away again.
        ASSERT_EQ(runBeside(table).outcome, BesideOutcome::written);
        fs::remove(files::pathFromUtf8(file("t-计算书.html")));
        const int polls = frontEnd.polls;
        EXPECT_GE(polls, 2);

        const std::string earlier = "earlier\n";
        for (int poll = 0; poll < polls; ++poll) {
            SCOPED_TRACE(poll);
            file("t-结果.csv", &earlier);
            frontEnd.cancelFromPoll = poll;
            frontEnd.polls = 0;
            EXPECT_EQ(runBeside(table).outcome, BesideOutcome::cancelled);
            EXPECT_EQ(folderListing(), (std::vector<std::string>{"t-结果.csv", "t.csv"}));
            EXPECT_EQ(contents(file("t-结果.csv")), earlier);
        }
    }
}

// The sheet's place taken by a folder in the last moment, after both files were finished:
// the results replace their file, the sheet cannot, and the engineer is told exactly that,
// not that nothing was written.
TEST_F(TableBeside, SaysWhichFileWasWrittenWhenTheOtherCannotBePlaced) {
    const std::string table = file("t.csv", &kTable);
    const std::string earlier = "earlier\n";
    const BesideFiles beside = filesBeside(table);
    ASSERT_EQ(runBeside(table).outcome, BesideOutcome::written);
    const int lastPoll = frontEnd.polls - 1;

    file("t-结果.csv", &earlier);
    fs::remove(files::pathFromUtf8(beside.sheet));
    frontEnd.polls = 0;
    frontEnd.onPoll = [&](int poll) {
        if (poll != lastPoll) return;
        fs::create_directory(files::pathFromUtf8(beside.sheet));
        file("t-计算书.html/kept.txt", &earlier);
    };
    const BesideSummary summary = runBeside(table);
    EXPECT_EQ(summary.outcome, BesideOutcome::refused);
    EXPECT_EQ(contents(beside.results), testing::kResult);
    EXPECT_EQ(contents(file("t-计算书.html/kept.txt")), earlier);
    EXPECT_EQ(folderListing(), (std::vector<std::string>{"t-结果.csv", "t-计算书.html", "t.csv"}));
    EXPECT_EQ(summaryText(summary), "批量计算未能完成：结果表已写入，计算书没有写入。\n\n结果表：" + beside.results +
                                        "\n\n" + summary.refusal);
    EXPECT_NE(summary.refusal.find(beside.sheet), std::string::npos) << summary.refusal;
}

// The share read grows to the whole table, batch by batch.
TEST_F(TableBeside, ReportsProgressUpToTheWhole) {
    const std::string table = testing::generateTable(12000, 3);
    ASSERT_EQ(runBeside(file("t.csv", &table)).outcome, BesideOutcome::written);
    ASSERT_GE(frontEnd.shares.size(), 3u);
    EXPECT_GT(frontEnd.shares.front(), 0.0);
    for (std::size_t i = 1; i < frontEnd.shares.size(); ++i) EXPECT_GT(frontEnd.shares[i], frontEnd.shares[i - 1]);
    EXPECT_EQ(frontEnd.shares.back(), 1.0);
}

// What a window's summary box or a console says after each kind of run.
TEST_F(TableBeside, SaysWhatHappenedInChinese) {
    std::string failing = testing::quantityHeader() + "\n" + testing::workedExampleRow() + "\n";
    for (int row = 3; row <= 9; ++row) failing += "30,5,33,3,2.5,8,1.5,,100,200\n";
    const std::string earlier = "earlier\n";
    const std::string clear = file("a.csv", &kTable);
    const BesideFiles a = filesBeside(clear);
    const BesideFiles b = filesBeside(file("b.csv"));

    EXPECT_EQ(summaryText(runBeside(clear)),
              "全部 1 个工况均已计算。\n\n结果表：" + a.results + "\n计算书：" + a.sheet);
    EXPECT_EQ(summaryText(runBeside(file("b.csv", &failing))),
              "已计算 1 个工况，7 个未能计算。\n\n未能计算的工况：\n第 3 行：b 列为空\n第 4 行：b 列为空\n"
              "第 5 行：b 列为空\n第 6 行：b 列为空\n第 7 行：b 列为空\n另有 2 个，原因见结果表的 error 列。\n\n"
              "结果表：" +
                  b.results + "\n计算书：" + b.sheet);
    // With the finite-element check, the rows whose check was not done are counted too
    // (Dam B: no flow); without it, nothing is said of the check.
    const std::string mixed = kMixedCases;
    const BesideFiles m = filesBeside(file("m.csv"));
    const std::string mixedTail = "\n\n未能计算的工况：\n第 4 行：11 除数为零\n第 5 行：b 列为空\n\n结果表：" +
                                  m.results + "\n计算书：" + m.sheet;
    EXPECT_EQ(summaryText(runTableBeside(file("m.csv", &mixed), frontEnd, true)),
              "已计算 2 个工况，2 个未能计算。有限元校核未做 1 个，原因见结果表的 femError 列。" + mixedTail);
    EXPECT_EQ(summaryText(runTableBeside(file("m.csv", &mixed), frontEnd)),
              "已计算 2 个工况，2 个未能计算。" + mixedTail);
    EXPECT_EQ(summaryText(runTableBeside(clear, frontEnd, true)),
              "全部 1 个工况均已计算。有限元校核均已做完。\n\n结果表：" + a.results + "\n计算书：" + a.sheet);
    const BesideSummary refused = runBeside(file("c.csv", &earlier));
    ASSERT_FALSE(refused.refusal.empty());
    EXPECT_EQ(summaryText(refused), "批量计算未能完成，没有写入任何文件。\n\n" + refused.refusal);
    frontEnd.cancelFromPoll = 0;
    EXPECT_EQ(summaryText(runBeside(clear)), "");

    const std::string one[] = {"a-结果.csv"};
    const std::string two[] = {"a-结果.csv", "a-计算书.html"};
    EXPECT_EQ(replaceQuestion(one), "这个文件已经存在：\n\na-结果.csv\n\n要替换吗？");
    EXPECT_EQ(replaceQuestion(two), "这些文件已经存在：\n\na-结果.csv\na-计算书.html\n\n要替换吗？");
}

}  // namespace
}  // namespace veltrane::batch
