// 批量计算… on Form1 built in the test: a table picked in the system's real open dialog or
// dropped on the window runs beside itself on a thread of its own; the question before
// replacing, the progress window with 取消 while the window stays usable, the summary box with
// its button that shows the folder, and a refused table said in the batch's words.
#include <windows.h>

#include <gtest/gtest.h>
#include <shlobj.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "batch/table_beside.h"
#include "tests/win32/answering_dialogs.h"
#include "tests/win32/form1_commands_fixture.h"
#include "win32/table_run.h"
#include "win32/table_summary_box.h"

namespace veltrane::win32::testing {
namespace {

// Three cases; the second, with m1 = -0.5, cannot be computed (spreadsheet row 3).
constexpr char kTable[] =
    "H1,H2,Hd,m1,m2,h,m,b,k,L\n"
    "30,5,33,3,2.5,8,1.5,2,100,200\n"
    "30,5,33,-0.5,2.5,8,1.5,2,100,200\n"
    "30,5,33,3,2.5,8,1.5,2,100,150\n";

// What the shell hands a window that a file is dropped on.
HGLOBAL dropOf(const std::wstring& file) {
    const std::size_t bytes = sizeof(DROPFILES) + (file.size() + 2) * sizeof(wchar_t);
    HGLOBAL drop = GlobalAlloc(GHND, bytes);
    auto* files = static_cast<DROPFILES*>(GlobalLock(drop));
    files->pFiles = sizeof(DROPFILES);
    files->fWide = TRUE;
    file.copy(reinterpret_cast<wchar_t*>(files + 1), file.size());
    GlobalUnlock(drop);
    return drop;
}

HWND waitForBox(std::wstring_view caption) {
    HWND box = nullptr;
    waitUntil([&] { return (box = findTopLevel(GetCurrentProcessId(), L"#32770", caption)); });
    return box;
}

BOOL CALLBACK appendText(HWND child, LPARAM into) {
    reinterpret_cast<std::wstring*>(into)->append(textOf(child)).append(L"\n");
    return TRUE;
}

// Every text of the controls in a box, however deep.
std::wstring allTextOf(HWND box) {
    std::wstring text;
    EnumChildWindows(box, appendText, reinterpret_cast<LPARAM>(&text));
    return text;
}

class Form1TableTest : public Form1CommandsTest {
protected:
    std::filesystem::path writeTable(const std::wstring& name, const std::string& text) {
        const std::filesystem::path table = folder_ / name;
        std::ofstream(table, std::ios::binary) << text;
        return table;
    }
    void drop(const std::filesystem::path& table) {
        PostMessageW(form_->window(), WM_DROPFILES, reinterpret_cast<WPARAM>(dropOf(table.wstring())), 0);
    }
};

TEST_F(Form1TableTest, ATablePickedInTheOpenDialogEndsInASummaryWhoseButtonShowsTheFolder) {
    SystemDialogsNotingShown dialogs;
    form_->useFileDialogs(dialogs);
    fill(veltrane::testing::kWorkedExample);
    const std::vector<std::wstring> before = allTexts();
    const std::filesystem::path table = writeTable(L"工况.csv", kTable);

    std::wstring summary;
    Engineer engineer([&] {
        HWND dialog = waitForBox(L"选择要批量计算的表");
        if (!dialog) return;
        setText(fileNameBoxOf(dialog), table.wstring());
        pressButton(dialog, IDOK);
        HWND box = waitForBox(kTableProgressTitle);
        if (!box) return;
        summary = allTextOf(box);
        pressButton(box, kShowInFolderButton);
    });
    runFromSystemMenu(ui::WindowCommand::RunTable);
    ASSERT_TRUE(engineer.waitForTheEnd());
    ASSERT_TRUE(waitUntil([&] { return !dialogs.shownInFolder.empty(); }));

    EXPECT_NE(summary.find(L"已计算 2 个工况，1 个未能计算。"), std::wstring::npos) << files::narrow(summary);
    EXPECT_NE(summary.find(L"第 3 行："), std::wstring::npos) << files::narrow(summary);
    EXPECT_NE(summary.find(L"打开所在文件夹"), std::wstring::npos) << files::narrow(summary);
    EXPECT_EQ(listing(folder_), (std::vector<std::wstring>{L"工况-结果.csv", L"工况-计算书.html", L"工况.csv"}));
    EXPECT_EQ(dialogs.shownInFolder, std::vector<std::wstring>{(folder_ / L"工况-结果.csv").wstring()});
    const std::string results = contentsOf(folder_ / L"工况-结果.csv");
    EXPECT_EQ(std::count(results.begin(), results.end(), '\n'), 4) << results;
    EXPECT_EQ(allTexts(), before);
}

// Files beside the table are replaced only once the engineer says yes to the question.
TEST_F(Form1TableTest, ADroppedTableAsksBeforeReplacingAndNoKeepsEveryFile) {
    AnsweringDialogs dialogs;
    form_->useFileDialogs(dialogs);
    const std::filesystem::path table = writeTable(L"工况.csv", kTable);
    std::ofstream(folder_ / L"工况-结果.csv") << "earlier";

    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDYES ? "yes" : "no");
        std::wstring question, summary;
        Engineer engineer([&] {
            HWND asked = waitForBox(kTableProgressTitle);
            if (!asked) return;
            question = messageOf(asked);
            PostMessageW(asked, WM_COMMAND, answer, 0);
            waitUntil([&] { return !IsWindow(asked); });
            if (answer == IDNO) return;
            HWND box = waitForBox(kTableProgressTitle);
            if (!box) return;
            summary = allTextOf(box);
            pressButton(box, IDOK);
        });
        drop(table);
        ASSERT_TRUE(engineer.waitForTheEnd());
        EXPECT_NE(question.find(L"工况-结果.csv"), std::wstring::npos) << files::narrow(question);
        EXPECT_NE(question.find(L"要替换吗？"), std::wstring::npos) << files::narrow(question);
        if (answer == IDNO) {
            // No summary follows, and nothing is touched.
            Sleep(2000);
            EXPECT_FALSE(findTopLevel(GetCurrentProcessId(), L"#32770", kTableProgressTitle));
            EXPECT_EQ(contentsOf(folder_ / L"工况-结果.csv"), "earlier");
            EXPECT_EQ(listing(folder_), (std::vector<std::wstring>{L"工况-结果.csv", L"工况.csv"}));
        } else {
            EXPECT_NE(summary.find(L"已计算 2 个工况"), std::wstring::npos) << files::narrow(summary);
            EXPECT_NE(contentsOf(folder_ / L"工况-结果.csv"), "earlier");
            EXPECT_EQ(listing(folder_),
                      (std::vector<std::wstring>{L"工况-结果.csv", L"工况-计算书.html", L"工况.csv"}));
        }
    }
    EXPECT_EQ(dialogs.asked, 0);
    EXPECT_TRUE(dialogs.shownInFolder.empty());
}

// The results held open by another program, as a spreadsheet holds the table it shows: the
// yes to the question replaces neither file, and the box says why in Chinese.
TEST_F(Form1TableTest, ResultsHeldOpenElsewhereKeepBothFilesAsTheyWere) {
    AnsweringDialogs dialogs;
    form_->useFileDialogs(dialogs);
    const std::filesystem::path table = writeTable(L"工况.csv", kTable);
    const std::filesystem::path results = folder_ / L"工况-结果.csv";
    const std::filesystem::path sheet = folder_ / L"工况-计算书.html";
    std::ofstream(results) << "earlier results";
    std::ofstream(sheet) << "earlier sheet";
    const HANDLE spreadsheet = CreateFileW(results.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                           FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(spreadsheet, INVALID_HANDLE_VALUE);
    std::wstring said;
    Engineer engineer([&] {
        HWND asked = waitForBox(kTableProgressTitle);
        if (!asked) return;
        PostMessageW(asked, WM_COMMAND, IDYES, 0);
        said = answerBox(widen(ui::kApplicationTitle));
    });
    drop(table);
    ASSERT_TRUE(engineer.waitForTheEnd());
    CloseHandle(spreadsheet);

    EXPECT_TRUE(said.starts_with(L"批量计算未能完成，没有写入任何文件。\n\n")) << files::narrow(said);
    EXPECT_NE(said.find(results.wstring()), std::wstring::npos) << files::narrow(said);
    EXPECT_TRUE(said.ends_with(L"：文件正被别的程序使用")) << files::narrow(said);
    EXPECT_EQ(contentsOf(results), "earlier results");
    EXPECT_EQ(contentsOf(sheet), "earlier sheet");
    // Wine's ReplaceFileW leaves behind the empty file it meant to move the target to; Windows
    // has none. No file of the run's own is left.
    std::vector<std::wstring> left = listing(folder_);
    std::erase_if(left, [](const std::wstring& name) { return name.starts_with(L"rf") && name.ends_with(L".tmp"); });
    EXPECT_EQ(left, (std::vector<std::wstring>{L"工况-结果.csv", L"工况-计算书.html", L"工况.csv"}));
}

// A table that takes a while: the progress window comes, the window computes a case
// meanwhile, and 取消 stops the run with nothing left behind and no summary.
TEST_F(Form1TableTest, ALongRunShowsProgressKeepsTheWindowUsableAndCancelLeavesNothing) {
    AnsweringDialogs dialogs;
    form_->useFileDialogs(dialogs);
    // Long enough to outlast the half second before the progress window shows, and the use of
    // the window after it, where Wine runs the program on the processor itself: a few seconds
    // of computing at about a million rows a second.
    constexpr int kRows = 4'000'000;
    std::string rows = "H1,H2,Hd,m1,m2,h,m,b,k,L\n";
    rows.reserve(std::size_t{kRows} * 30);
    for (int i = 0; i < kRows; ++i) rows += "30,5,33,3,2.5,8,1.5,2,100," + std::to_string(100 + i % 1000) + "\n";
    const std::filesystem::path table = writeTable(L"长表.csv", rows);

    drop(table);
    HWND progress = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        progress = FindWindowW(kProgressWindowClass, kTableProgressTitle);
        return progress && IsWindowVisible(progress);
    }));
    EXPECT_EQ(textOf(GetDlgItem(progress, IDCANCEL)), L"取消");
    EXPECT_EQ(GetWindow(progress, GW_OWNER), form_->window());

    fill(veltrane::testing::kWorkedExample);
    SendMessageW(control("Command1"), BM_CLICK, 0, 0);
    EXPECT_EQ(textOf(control("Text10")), widen(veltrane::testing::kWorkedExampleDischarge));
    EXPECT_TRUE(IsWindowVisible(progress)) << "the run ended before the window was used";

    pressButton(progress, IDCANCEL);
    ASSERT_TRUE(waitUntil([&] { return !IsWindowVisible(progress); }));
    EXPECT_FALSE(waitUntil([] { return findTopLevel(GetCurrentProcessId(), L"#32770", kTableProgressTitle); },
                           std::chrono::seconds(3)));
    EXPECT_EQ(listing(folder_), std::vector<std::wstring>{L"长表.csv"});
}

// What cannot take the results is refused at once, with its reason, where the question would
// have come: a folder under the results' name, and a hard link to the table, which the results
// would replace. The question, should it come, is answered no.
TEST_F(Form1TableTest, WhatCannotTakeTheResultsIsRefusedWithoutAQuestion) {
    AnsweringDialogs dialogs;
    form_->useFileDialogs(dialogs);
    const std::filesystem::path table = writeTable(L"工况.csv", kTable);
    const std::filesystem::path results = folder_ / L"工况-结果.csv";
    const struct {
        const char* what;
        void (*plant)(const std::filesystem::path& table, const std::filesystem::path& results);
        std::wstring_view reason;
    } cases[] = {
        {"a folder", [](const auto&, const auto& results) { std::filesystem::create_directory(results); },
         L" 是一个目录"},
        {"a hard link to the table",
         [](const auto& table, const auto& results) { std::filesystem::create_hard_link(table, results); },
         L" 就是输入的表，写结果会把表替换掉"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(results);
        c.plant(table, results);
        std::wstring caption, said;
        Engineer engineer([&] {
            HWND box = nullptr;
            if (!waitUntil([&] {
                    return (box = findTopLevel(GetCurrentProcessId(), L"#32770", widen(ui::kApplicationTitle))) ||
                           (box = findTopLevel(GetCurrentProcessId(), L"#32770", kTableProgressTitle));
                }))
                return;
            caption = textOf(box);
            said = messageOf(box);
            PostMessageW(box, WM_COMMAND, caption == kTableProgressTitle ? IDNO : IDOK, 0);
            waitUntil([&] { return !IsWindow(box); });
        });
        drop(table);
        ASSERT_TRUE(engineer.waitForTheEnd());
        EXPECT_EQ(caption, widen(ui::kApplicationTitle)) << files::narrow(said);
        EXPECT_TRUE(said.starts_with(L"批量计算未能完成，没有写入任何文件。\n\n")) << files::narrow(said);
        EXPECT_NE(said.find(results.wstring() + std::wstring(c.reason)), std::wstring::npos) << files::narrow(said);
        EXPECT_EQ(contentsOf(table), kTable);
        EXPECT_FALSE(std::filesystem::exists(folder_ / L"工况-计算书.html"));
    }
    EXPECT_TRUE(dialogs.shownInFolder.empty());
}

// Answers nothing and runs to the end, as a run without a window would.
class RunToTheEnd final : public batch::TableBesideListener {
public:
    bool mayReplace(std::span<const std::string>) override { return false; }
    void progressed(double) override {}
    bool cancelRequested() override { return false; }
};

// A table the batch refuses is refused with its reason, and nothing is written.
TEST_F(Form1TableTest, ARefusedTableSaysTheBatchReason) {
    AnsweringDialogs dialogs;
    form_->useFileDialogs(dialogs);
    dialogs.answer = writeTable(L"缺列.csv", "H1,H2,Hd,m1,m2,h,m,b,L\n30,5,33,3,2.5,8,1.5,2,200\n").wstring();
    std::wstring said;
    Engineer engineer([&] {
        HWND box = waitForBox(widen(ui::kApplicationTitle));
        if (!box) return;
        said = messageOf(box);
        pressButton(box, IDOK);
    });
    runFromSystemMenu(ui::WindowCommand::RunTable);
    ASSERT_TRUE(engineer.waitForTheEnd());
    RunToTheEnd listener;
    const batch::BesideSummary refused = batch::runTableBeside(files::narrow(*dialogs.answer), listener);
    ASSERT_EQ(refused.outcome, batch::BesideOutcome::refused);
    EXPECT_EQ(said, widen(batch::summaryText(refused)));
    EXPECT_TRUE(said.starts_with(L"批量计算未能完成，没有写入任何文件。\n\n")) << files::narrow(said);
    EXPECT_EQ(listing(folder_), std::vector<std::wstring>{L"缺列.csv"});
}

}  // namespace
}  // namespace veltrane::win32::testing
