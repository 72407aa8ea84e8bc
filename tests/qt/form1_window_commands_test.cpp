// The commands beyond 计算 on the real window: the menu on the photograph, Ctrl+P, 计算书…
// with its dialogs answered by the test, and 关于 Veltrane.
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "qt/text.h"
#include "tests/qt/answering_dialogs.h"
#include "tests/qt/form1_fixture.h"
#include "ui/window_commands.h"

namespace veltrane::qt::testing {
namespace {

class Form1WindowCommands : public Form1Test {
protected:
    void SetUp() override {
        Form1Test::SetUp();
        ASSERT_TRUE(folder.isValid());
        form1.useFileDialogs(dialogs);
    }

    std::vector<QString> allTexts() const {
        std::vector<QString> texts;
        for (std::size_t i = 0; i < ui::kBoxCount; ++i) texts.push_back(box(static_cast<ui::Box>(i))->text());
        return texts;
    }

    static constexpr int kPatience = 20000;  // ms: a loaded build machine is slow

    // 计算书… makes its sheet on a thread of its own: its end is the file opened, or a box.
    bool sheetEnded() {
        return QTest::qWaitFor([&] { return !dialogs.opened.isEmpty(); }, kPatience);
    }

    // An ASCII name: the path is typed with key clicks, which know only ASCII.
    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/veltrane-qt-XXXXXX")};
    AnsweringDialogs dialogs;
};

TEST_F(Form1WindowCommands, RightClickOnThePhotographOrALabelOffersTheThreeCommands) {
    for (const char* where : {"Picture1", "Label3"}) {
        QStringList offered;
        EachTurn reader([&] {
            auto* menu = shown<QMenu>();
            if (!menu) return false;
            for (QAction* action : menu->actions()) offered.push_back(action->text());
            menu->close();
            return true;
        });
        QWidget* target = control(where);
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(target, &click);
        ASSERT_TRUE(QTest::qWaitFor([&] { return reader.done; })) << where;
        QStringList expected;
        for (const ui::WindowCommandDescription& command : ui::kWindowCommands)
            expected.push_back(toQString(command.caption));
        EXPECT_EQ(offered, expected) << where;
    }
}

TEST_F(Form1WindowCommands, CtrlPInATextBoxSavesTheSheetOfTheCaseAndOpensIt) {
    type(kWorkedExample);
    const std::vector<QString> before = allTexts();
    dialogs.answer = folder.filePath(QStringLiteral("坝 A.html"));
    box("Text3")->setFocus();
    QTest::keyClick(box("Text3"), Qt::Key_P, Qt::ControlModifier);
    ASSERT_TRUE(sheetEnded());

    EXPECT_EQ(dialogs.asked, QStringList{QStringLiteral("保存计算书")});
    EXPECT_EQ(dialogs.suggestion, QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                      .filePath(QStringLiteral("计算书.html")));
    const QString sheet = readAll(dialogs.answer);
    EXPECT_TRUE(sheet.startsWith(u"<!DOCTYPE html>")) << sheet.left(80).toStdString();
    EXPECT_TRUE(sheet.contains(u"工况 1"));
    EXPECT_TRUE(sheet.contains(u"100631.7736"));
    EXPECT_EQ(dialogs.opened, QStringList{dialogs.answer});
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("坝 A.html")});
    // The boxes are read as 计算 reads them, and none is written.
    EXPECT_EQ(allTexts(), before);
    EXPECT_EQ(box("Text10")->text(), "");
}

TEST_F(Form1WindowCommands, SheetOfACaseThatFailsShowsTheErrorBoxOfTheClickAndAsksNothing) {
    type(kZeroDivisorExample);
    const std::vector<QString> before = allTexts();
    MessageBoxCatcher catcher;
    QTest::keyClick(control("Picture1"), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(catcher.boxes, 1);
    EXPECT_EQ(catcher.title, "Veltrane");
    EXPECT_EQ(catcher.text, u"运行时错误 '11':\n\n除数为零");
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_EQ(allTexts(), before);
}

TEST_F(Form1WindowCommands, CancelledOrUnwritableSheetLeavesNothingBehind) {
    type(kWorkedExample);
    dialogs.answer.clear();
    QTest::keyClick(control("Picture1"), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(dialogs.asked.size(), 1);
    EXPECT_TRUE(dialogs.opened.isEmpty());

    dialogs.answer = folder.filePath(QStringLiteral("no such folder/计算书.html"));
    MessageBoxCatcher catcher;
    QTest::keyClick(control("Picture1"), Qt::Key_P, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return catcher.boxes == 1; }, kPatience));
    EXPECT_TRUE(catcher.text.startsWith(u"计算书未能保存。\n\n")) << catcher.text.toStdString();
    EXPECT_TRUE(catcher.text.contains(dialogs.answer)) << catcher.text.toStdString();
    EXPECT_TRUE(dialogs.opened.isEmpty());
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

// A desktop with no program for HTML: the sheet is saved, and the engineer is told where.
TEST_F(Form1WindowCommands, SheetSavedButNotOpenedSaysWhereItIs) {
    type(kWorkedExample);
    dialogs.answer = folder.filePath(QStringLiteral("坝 A.html"));
    dialogs.opens = false;
    MessageBoxCatcher catcher;
    QTest::keyClick(control("Picture1"), Qt::Key_P, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return catcher.boxes == 1; }, kPatience));
    EXPECT_EQ(dialogs.opened, QStringList{dialogs.answer});
    EXPECT_EQ(catcher.text,
              QStringLiteral("计算书已保存在 %1，但未能打开它：桌面上没有打开它的程序。").arg(dialogs.answer));
    EXPECT_TRUE(readAll(dialogs.answer).contains(u"100631.7736"));
}

TEST_F(Form1WindowCommands, AboutSaysVersionLicenceWhatBAndQMeanAndWhereTheManualIs) {
    QString title;
    QString text;
    EachTurn reader([&] {
        auto* box = shown<QMessageBox>();
        if (!box) return false;
        title = box->windowTitle();
        text = box->text();
        box->button(QMessageBox::Ok)->click();
        return true;
    });
    for (QAction* action : control("Picture1")->actions())
        if (action->text() == toQString(ui::kWindowCommands[2].caption)) action->trigger();
    ASSERT_TRUE(reader.done);
    EXPECT_EQ(title, u"关于 Veltrane");
    EXPECT_TRUE(text.contains(toQString(ui::kVersionText)));
    EXPECT_TRUE(text.contains(u"MIT"));
    EXPECT_TRUE(text.contains(u"b：坝顶宽度"));
    EXPECT_TRUE(text.contains(u"Q：整个坝段的渗流量"));
    EXPECT_TRUE(text.contains(u"man veltrane"));
    // Every way to the commands of a window without a menu bar (Alt+Space is the desktop's here).
    for (const char16_t* way : {u"右键", u"Ctrl+P", u"Ctrl+B", u"拖到窗口上", u"计算书选项"})
        EXPECT_TRUE(text.contains(QString::fromUtf16(way))) << QString::fromUtf16(way).toStdString();
    EXPECT_FALSE(text.contains(u"Alt+空格"));
    EXPECT_EQ(control("Picture1")->toolTip(), u"右键：计算书、批量计算");
}

}  // namespace
}  // namespace veltrane::qt::testing
