// 批量计算… on the real window: the table picked in the open dialog (answered by the test, and
// once Qt's own dialog typed into) or dropped on the window runs beside itself on a thread
// of its own, with its question, its progress dialog and its summary box.
#include <sys/stat.h>

#include <cstdio>

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <functional>
#include <utility>
#include <variant>

#include "batch/table_beside.h"
#include "qt/text.h"
#include "tests/qt/answering_dialogs.h"
#include "tests/qt/form1_fixture.h"

namespace veltrane::qt::testing {
namespace {

constexpr int kPatience = 20000;  // ms: a loaded build machine is slow

// Answers each message box that appears with the next button in line (确定 when none is
// left): a standard button, or one of the box's own by its text. Notes what each box said.
class BoxAnswers {
public:
    using Click = std::variant<QMessageBox::StandardButton, QString>;
    explicit BoxAnswers(std::vector<Click> clicks = {}) : clicks_(std::move(clicks)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start(10);
    }
    struct Seen {
        QString title;
        QString text;
        QStringList buttons;
    };
    std::vector<Seen> seen;

private:
    void answer() {
        auto* box = shown<QMessageBox>();
        if (!box) return;
        Seen& noted = seen.emplace_back(Seen{box->windowTitle(), box->text(), {}});
        for (QAbstractButton* button : box->buttons()) noted.buttons.push_back(button->text());
        const Click click = next_ < clicks_.size() ? clicks_[next_++] : Click(QMessageBox::Ok);
        QAbstractButton* target = nullptr;
        if (const auto* standard = std::get_if<QMessageBox::StandardButton>(&click))
            target = box->button(*standard);
        else
            for (QAbstractButton* button : box->buttons())
                if (button->text() == std::get<QString>(click)) target = button;
        if (target == nullptr) {
            ADD_FAILURE() << "no such button on " << noted.text.toStdString();
            box->reject();
            return;
        }
        target->click();
    }

    std::vector<Click> clicks_;
    std::size_t next_ = 0;
    QTimer timer_;
};

void writeFile(const QString& name, const QByteArray& bytes) {
    QFile out(name);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
}

// The worked example and a row whose divisor is zero.
const QByteArray kTable =
    "case,H1,H2,Hd,m1,m2,h,m,b,k,L\n"
    "A,30,5,33,3,2.5,8,1.5,2,100,200\n"
    "B,30,5,33,-0.5,2.5,8,1.5,2,100,200\n";

class Form1TableRun : public Form1Test {
protected:
    void SetUp() override {
        Form1Test::SetUp();
        ASSERT_TRUE(folder.isValid());
        form1.useFileDialogs(dialogs);
        table = folder.filePath(QStringLiteral("工况.csv"));
        writeFile(table, kTable);
    }

    QString beside(const char* suffix) const {
        return folder.filePath(QStringLiteral("工况") + QString::fromUtf8(suffix));
    }
    QStringList folderListing() const {
        return QDir(folder.path()).entryList(QDir::Files | QDir::System | QDir::Hidden);
    }
    // Ctrl+B as the engineer presses it at the window. A shortcut reaches only the active window,
    // and under Xvfb no window manager gives the window its activation back once a box is gone.
    void pressCtrlB(QWidget* on) {
        form1.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form1));
        QTest::keyClick(on, Qt::Key_B, Qt::ControlModifier);
    }
    QAction* runTableAction() const {
        for (QAction* action : control("Picture1")->actions())
            if (action->text() == toQString(ui::kWindowCommands[1].caption)) return action;
        return nullptr;
    }
    // A drag of these files onto the window at the point of the given control; whether the window took it.
    bool drop(const QList<QUrl>& urls, std::string_view where) {
        QMimeData data;
        data.setUrls(urls);
        const QPointF at = control(where)->mapTo(&form1, QPoint(4, 4));
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form1.windowHandle(), &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form1.windowHandle(), &dropped);
        return dropped.isAccepted();
    }

    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/veltrane-qt-XXXXXX")};
    AnsweringDialogs dialogs;
    QString table;
};

// Ctrl+B in a text box: the open dialog offers tables from the documents folder, the results
// and the sheet appear beside the table, and the summary box says what happened and opens
// the folder.
TEST_F(Form1TableRun, CtrlBRunsTheChosenTableAndSumsUp) {
    ASSERT_TRUE(runTableAction()->isEnabled());
    dialogs.answer = table;
    BoxAnswers boxes({QStringLiteral("打开文件夹")});
    box("Text3")->setFocus();
    pressCtrlB(box("Text3"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.seen.empty(); }, kPatience));

    EXPECT_EQ(dialogs.asked, QStringList{QStringLiteral("批量计算：选择工况表")});
    EXPECT_EQ(dialogs.suggestion, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    EXPECT_EQ(dialogs.offered, u"工况表 (*.csv *.tsv *.txt *.xlsx *.xlsm);;所有文件 (*)");
    EXPECT_EQ(folderListing(), (QStringList{QStringLiteral("工况-结果.csv"), QStringLiteral("工况-计算书.html"),
                                            QStringLiteral("工况.csv")}));
    EXPECT_TRUE(readAll(beside("-结果.csv")).contains(u"100631.7736"));
    EXPECT_TRUE(readAll(beside("-计算书.html")).startsWith(u"<!DOCTYPE html>"));

    const BoxAnswers::Seen& summary = boxes.seen.front();
    EXPECT_EQ(summary.title, u"批量计算");
    EXPECT_EQ(summary.text,
              QStringLiteral("已计算 1 个工况，1 个未能计算。\n\n未能计算的工况：\n第 3 行：11 除数为零\n\n"
                             "结果表：%1\n计算书：%2")
                  .arg(beside("-结果.csv"), beside("-计算书.html")));
    EXPECT_TRUE(summary.buttons.contains(u"打开文件夹"));
    EXPECT_EQ(dialogs.opened, QStringList{folder.path()});
    EXPECT_TRUE(runTableAction()->isEnabled());
    // The boxes were neither read nor written.
    EXPECT_EQ(box("Text10")->text(), "");
    // The next table starts where this one was.
    dialogs.answer.clear();
    pressCtrlB(control("Picture1"));
    EXPECT_EQ(dialogs.suggestion, folder.path());
}

// The summary box goes as other boxes go, by Esc or its close button, and then opens no folder.
TEST_F(Form1TableRun, SummaryBoxClosesByEscOrItsCloseButtonOpeningNothing) {
    dialogs.answer = table;
    const std::pair<const char*, std::function<void(QMessageBox&)>> ways[] = {
        {"Esc", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }},
        {"close button", [](QMessageBox& box) { box.close(); }},
    };
    for (const auto& [way, close] : ways) {
        SCOPED_TRACE(way);
        QFile::remove(beside("-结果.csv"));
        QFile::remove(beside("-计算书.html"));
        bool stayed = false;
        EachTurn engineer([&] {
            QMessageBox* box = shown<QMessageBox>();
            if (box == nullptr) return false;
            close(*box);
            // A box that is still there is gone through its OK, so that the test goes on.
            stayed = box->isVisible();
            if (stayed) box->button(QMessageBox::Ok)->click();
            return true;
        });
        pressCtrlB(control("Picture1"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return engineer.done && runTableAction()->isEnabled(); }, kPatience));
        EXPECT_FALSE(stayed);
    }
    EXPECT_TRUE(dialogs.opened.isEmpty());
}

// 打开文件夹 on a desktop that cannot show the folder says so, rather than doing nothing.
TEST_F(Form1TableRun, AFolderThatCannotBeShownIsSaid) {
    dialogs.answer = table;
    dialogs.opens = false;
    BoxAnswers boxes({QStringLiteral("打开文件夹")});
    pressCtrlB(control("Picture1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.seen.size() == 2; }, kPatience));
    EXPECT_EQ(dialogs.opened, QStringList{folder.path()});
    EXPECT_EQ(boxes.seen.back().text, u"未能打开结果所在的文件夹：桌面上没有打开它的程序。");
}

// Existing files are replaced only after a yes; no leaves them and says nothing more. While
// the question waits, 批量计算… is greyed.
TEST_F(Form1TableRun, AsksBeforeReplacingExistingFiles) {
    writeFile(beside("-结果.csv"), "earlier\n");
    dialogs.answer = table;
    bool greyedWhileAsked = false;
    EachTurn watcher([&] {
        if (!shown<QMessageBox>()) return false;
        greyedWhileAsked = !runTableAction()->isEnabled();
        return true;
    });
    {
        BoxAnswers boxes({QMessageBox::No});
        pressCtrlB(control("Picture1"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return runTableAction()->isEnabled(); }, kPatience));
        QTest::qWait(100);
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_EQ(boxes.seen.front().text,
                  QStringLiteral("这个文件已经存在：\n\n%1\n\n要替换吗？").arg(beside("-结果.csv")));
        EXPECT_EQ(readAll(beside("-结果.csv")), u"earlier\n");
        EXPECT_EQ(folderListing(), (QStringList{QStringLiteral("工况-结果.csv"), QStringLiteral("工况.csv")}));
    }
    EXPECT_TRUE(greyedWhileAsked);

    BoxAnswers boxes({QMessageBox::Yes});
    pressCtrlB(control("Picture1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.seen.size() == 2; }, kPatience));
    EXPECT_TRUE(boxes.seen.back().text.startsWith(u"已计算 1 个工况"));
    EXPECT_TRUE(readAll(beside("-结果.csv")).contains(u"100631.7736"));
}

// A table the batch refuses is refused in its words, with nothing written and no folder to open.
TEST_F(Form1TableRun, RefusedTableSaysWhyAndWritesNothing) {
    writeFile(table, "H1,H2\n1,2\n");
    dialogs.answer = table;
    BoxAnswers boxes;
    pressCtrlB(control("Picture1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.seen.empty(); }, kPatience));
    EXPECT_TRUE(boxes.seen.front().text.startsWith(u"批量计算未能完成，没有写入任何文件。\n\n第 1 行："))
        << boxes.seen.front().text.toStdString();
    EXPECT_FALSE(boxes.seen.front().buttons.contains(u"打开文件夹"));
    EXPECT_EQ(folderListing(), QStringList{QStringLiteral("工况.csv")});
}

// What stands where the results are to go and cannot take them is refused at once, with its
// reason, in the place of the question: a named pipe nobody reads (opened to be written, it
// would hold the run for ever), a folder, a link to the table itself (the results would
// replace it).
TEST_F(Form1TableRun, RefusesWhatStandsWhereTheResultsGoWithoutAsking) {
    const QString results = beside("-结果.csv");
    const QByteArray resultsName = QFile::encodeName(results);
    const struct {
        const char* what;
        std::function<bool()> plant;
        const char16_t* reason;
    } cases[] = {
        {"a named pipe", [&] { return mkfifo(resultsName.constData(), 0600) == 0; },
         u"不是普通文件，不能把结果写在那里：它是命名管道"},
        {"a folder", [&] { return QDir().mkdir(results); }, u" 是一个目录"},
        {"a link to the table", [&] { return QFile::link(table, results); }, u" 就是输入的表，写结果会把表替换掉"},
    };
    dialogs.answer = table;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::remove(resultsName.constData());
        ASSERT_TRUE(c.plant());
        // The refusal's 确定; a question in its place has no such button and fails the test.
        BoxAnswers boxes;
        pressCtrlB(control("Picture1"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.seen.empty() && runTableAction()->isEnabled(); }, kPatience));
        QTest::qWait(100);
        ASSERT_EQ(boxes.seen.size(), 1u) << boxes.seen.front().text.toStdString();
        const QString& said = boxes.seen.front().text;
        const QString nothingWritten = QStringLiteral("批量计算未能完成，没有写入任何文件。\n\n");
        EXPECT_TRUE(said.startsWith(nothingWritten + QStringLiteral("输出文件 ") + results) ||
                    said.startsWith(nothingWritten + QStringLiteral("结果表 ") + results))
            << said.toStdString();
        EXPECT_TRUE(said.contains(QString::fromUtf16(c.reason))) << said.toStdString();
        EXPECT_FALSE(boxes.seen.front().buttons.contains(u"打开文件夹"));
        EXPECT_EQ(readAll(table), QString::fromUtf8(kTable));
        EXPECT_FALSE(QFile::exists(beside("-计算书.html")));
    }
}

// A table still arriving through a pipe takes longer than a moment: the progress dialog
// appears, the window computes meanwhile, and 取消 ends the run with no file behind and no
// summary.
TEST_F(Form1TableRun, SlowTableShowsProgressKeepsTheWindowUsableAndCancels) {
    const QString pipe = folder.filePath(QStringLiteral("slow.csv"));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    dialogs.answer = pipe;
    BoxAnswers boxes;
    pressCtrlB(control("Picture1"));
    // The run waits for the pipe's writer: whatever fails first, the table arrives in the end.
    bool fed = false;
    const auto feed = [&] {
        if (std::exchange(fed, true)) return;
        QFile writer(pipe);
        if (!writer.open(QIODevice::WriteOnly)) return;
        writer.write(kTable);
    };
    struct Finally {
        std::function<void()> run;
        ~Finally() { run(); }
    } feedAtLast{feed};

    ASSERT_TRUE(QTest::qWaitFor([&] { return shown<QProgressDialog>() != nullptr; }, kPatience));
    QProgressDialog* progress = shown<QProgressDialog>();
    EXPECT_EQ(progress->windowTitle(), u"批量计算");
    EXPECT_EQ(progress->labelText(), u"正在计算 slow.csv…");
    EXPECT_FALSE(progress->isModal());
    EXPECT_FALSE(runTableAction()->isEnabled());

    type(kWorkedExample);
    QTest::mouseClick(command1(), Qt::LeftButton);
    EXPECT_EQ(box("Text10")->text(), QString::fromUtf8(kWorkedExampleDischarge));

    auto* cancel = progress->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), u"取消");
    QTest::mouseClick(cancel, Qt::LeftButton);
    feed();
    ASSERT_TRUE(QTest::qWaitFor([&] { return runTableAction()->isEnabled(); }, kPatience));
    QTest::qWait(100);
    EXPECT_EQ(folderListing(), (QStringList{QStringLiteral("slow.csv"), QStringLiteral("工况.csv")}));
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_EQ(shown<QProgressDialog>(), nullptr);
}

// A table dropped on the photograph or on a text box runs as if picked; anything else dropped
// is refused, and the boxes still take dropped text.
TEST_F(Form1TableRun, DroppedTableRunsAndOtherDropsAreRefused) {
    const QString picture = folder.filePath(QStringLiteral("dam.png"));
    writeFile(picture, "not a table");
    const QUrl tableUrl = QUrl::fromLocalFile(table);
    EXPECT_FALSE(drop({QUrl::fromLocalFile(picture)}, "Picture1"));
    EXPECT_FALSE(drop({tableUrl, tableUrl}, "Picture1"));
    EXPECT_FALSE(drop({QUrl::fromLocalFile(folder.path())}, "Picture1"));
    EXPECT_FALSE(drop({QUrl(QStringLiteral("https://example.com/t.csv"))}, "Picture1"));
    QTest::qWait(50);
    EXPECT_EQ(folderListing(), (QStringList{QStringLiteral("dam.png"), QStringLiteral("工况.csv")}));

    for (const char* where : {"Picture1", "Text5"}) {
        SCOPED_TRACE(where);
        // The second drop replaces the first one's files.
        BoxAnswers boxes(where == std::string_view("Text5") ? std::vector<BoxAnswers::Click>{QMessageBox::Yes}
                                                            : std::vector<BoxAnswers::Click>{});
        ASSERT_TRUE(drop({tableUrl}, where));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.seen.empty() && runTableAction()->isEnabled(); }, kPatience));
        EXPECT_TRUE(boxes.seen.back().text.startsWith(u"已计算 1 个工况")) << boxes.seen.back().text.toStdString();
        EXPECT_EQ(box("Text5")->text(), "");
    }
    EXPECT_TRUE(dialogs.asked.isEmpty());
}

// An Excel workbook dropped runs as a table: the summary names the sheet read and the failed
// row by the sheet's own number; the results are a CSV beside it.
TEST_F(Form1TableRun, DroppedWorkbookRunsBesideItself) {
    const QString workbook = folder.filePath(QStringLiteral("工况.xlsx"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELTRANE_WORKBOOKS_DIR "/openpyxl.xlsx"), workbook));
    BoxAnswers boxes;
    ASSERT_TRUE(drop({QUrl::fromLocalFile(workbook)}, "Picture1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.seen.empty() && runTableAction()->isEnabled(); }, kPatience));
    const QString summary = boxes.seen.back().text;
    EXPECT_TRUE(summary.startsWith(u"读的是工作簿中的工作表“工况”。已计算 6 个工况，1 个未能计算。"))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains(u"第 8 行：Hd 列不是数字")) << summary.toStdString();
    EXPECT_TRUE(folderListing().contains(QStringLiteral("工况-结果.csv")));
    EXPECT_TRUE(folderListing().contains(QStringLiteral("工况-计算书.html")));
}

// Qt's own open dialog, not the desktop's: the path typed into its name box and Return.
TEST_F(Form1TableRun, QtsOwnOpenDialogTakesATypedPath) {
    DesktopFileDialogs qtDialogs(false);
    form1.useFileDialogs(qtDialogs);
    // An ASCII name: key clicks know only ASCII.
    const QString ascii = folder.filePath(QStringLiteral("cases.csv"));
    writeFile(ascii, kTable);
    QString title;
    EachTurn typist([&] {
        auto* dialog = shown<QFileDialog>();
        if (!dialog) return false;
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (name == nullptr) {
            ADD_FAILURE() << "Qt's open dialog has no file name box";
            dialog->reject();
            return true;
        }
        // Typed as the engineer types: into the box with the focus, in the active dialog (no
        // window manager here activates it).
        if (!name->hasFocus()) {
            dialog->activateWindow();
            name->setFocus();
            return false;
        }
        title = dialog->windowTitle();
        QTest::keyClicks(name, ascii);
        QTest::keyClick(name, Qt::Key_Return);
        return true;
    });
    BoxAnswers boxes;
    pressCtrlB(control("Picture1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.seen.empty(); }, kPatience));
    EXPECT_EQ(title, u"批量计算：选择工况表");
    EXPECT_TRUE(boxes.seen.front().text.contains(folder.filePath(QStringLiteral("cases-结果.csv"))));
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("cases-计算书.html"))));
}

}  // namespace
}  // namespace veltrane::qt::testing
