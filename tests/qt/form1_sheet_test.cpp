// 计算书… while its finite-element check runs, on the real window: the check runs on a thread
// of its own behind a busy dialog while the window computes, the sheet is then the same bytes,
// 取消 and closing the window let it go at once, and a check that fails ends in an error box
// with every box as it was typed. The check is held back, or made to fail, through the
// window's sheet maker.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <new>
#include <stdexcept>

#include "qt/text.h"
#include "tests/qt/answering_dialogs.h"
#include "tests/qt/form1_fixture.h"
#include "tests/support/dam_inputs.h"
#include "tests/support/held_sheet_maker.h"
#include "ui/sheet_command.h"
#include "ui/window_commands.h"

namespace veltrane::qt::testing {
namespace {

using veltrane::testing::HeldSheetMaker;

constexpr int kPatience = 20000;  // ms: a loaded build machine is slow

class Form1Sheet : public Form1Test {
protected:
    void SetUp() override {
        Form1Test::SetUp();
        ASSERT_TRUE(folder.isValid());
        form1.useFileDialogs(dialogs);
        dialogs.answer = folder.filePath(QStringLiteral("坝 A.html"));
        type(kWorkedExample);
    }

    QAction* saveSheetAction() const {
        for (QAction* action : form1.actions())
            if (action->text() == toQString(ui::kWindowCommands[0].caption)) return action;
        return nullptr;
    }
    std::vector<QString> allTexts() const {
        std::vector<QString> texts;
        for (std::size_t i = 0; i < ui::kBoxCount; ++i) texts.push_back(box(static_cast<ui::Box>(i))->text());
        return texts;
    }
    // After a box has closed: without a window manager the window is active again only when
    // it says so itself.
    void pressCtrlP() {
        form1.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form1));
        QTest::keyClick(control("Picture1"), Qt::Key_P, Qt::ControlModifier);
    }
    QStringList filesInFolder() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/veltrane-qt-XXXXXX")};
    AnsweringDialogs dialogs;
};

TEST_F(Form1Sheet, WhileTheCheckRunsABusyDialogShowsAndTheWindowComputesThenTheSheetIsTheSame) {
    HeldSheetMaker held;
    form1.useSheetMaker(held.maker());
    pressCtrlP();
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.started(); }, kPatience));
    EXPECT_EQ(dialogs.asked, QStringList{QStringLiteral("保存计算书")}) << "the file is asked for before the check";

    ASSERT_TRUE(QTest::qWaitFor([] { return shown<QProgressDialog>() != nullptr; }, kPatience));
    QProgressDialog* progress = shown<QProgressDialog>();
    EXPECT_EQ(progress->windowTitle(), u"计算书");
    EXPECT_EQ(progress->labelText(), u"正在做有限元校核…");
    EXPECT_EQ(progress->maximum(), 0) << "a busy bar: the check cannot tell how far it has come";
    EXPECT_FALSE(progress->isModal());
    EXPECT_FALSE(saveSheetAction()->isEnabled());

    // The window answers meanwhile: 计算 computes, and Ctrl+P starts no second sheet.
    QTest::mouseClick(command1(), Qt::LeftButton);
    EXPECT_EQ(box("Text10")->text(), QString::fromLatin1(kWorkedExampleDischarge));
    pressCtrlP();
    EXPECT_EQ(dialogs.asked.size(), 1);

    held.letGo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.opened.isEmpty(); }, kPatience));
    EXPECT_EQ(dialogs.opened, QStringList{dialogs.answer});
    QFile saved(dialogs.answer);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const std::string expected = ui::sheetOfCase(ui::sheetCase(veltrane::testing::computedCase({}), {}));
    EXPECT_TRUE(saved.readAll().toStdString() == expected) << "not the sheet the window saved before";
    EXPECT_TRUE(QTest::qWaitFor([] { return shown<QProgressDialog>() == nullptr; }));
    EXPECT_TRUE(saveSheetAction()->isEnabled());
}

TEST_F(Form1Sheet, ACheckThatFailsEndsInAnErrorBoxWithEveryBoxAsTyped) {
    struct Failing {
        const char* what;
        ui::SheetMaker maker;
        std::string_view said;
    };
    const Failing failings[] = {
        {"out of memory", [](const ui::SheetCase&) -> std::string { throw std::bad_alloc(); }, ui::kSheetOutOfMemory},
        {"a vector beyond its size", [](const ui::SheetCase&) -> std::string { throw std::length_error("mesh"); },
         ui::kSheetOutOfMemory},
        {"anything else", [](const ui::SheetCase&) -> std::string { throw 5339696; }, ui::kSheetInternalError},
    };
    const std::vector<QString> typed = allTexts();
    for (const Failing& failing : failings) {
        SCOPED_TRACE(failing.what);
        form1.useSheetMaker(failing.maker);
        MessageBoxCatcher catcher;
        pressCtrlP();
        ASSERT_TRUE(QTest::qWaitFor([&] { return catcher.boxes == 1; }, kPatience));
        EXPECT_EQ(catcher.title, u"Veltrane");
        EXPECT_EQ(catcher.text, toQString(failing.said));
        EXPECT_TRUE(catcher.text.startsWith(u"计算书未能生成："));
        EXPECT_EQ(allTexts(), typed);
        EXPECT_TRUE(dialogs.opened.isEmpty());
        EXPECT_TRUE(filesInFolder().isEmpty());
        EXPECT_TRUE(saveSheetAction()->isEnabled()) << "the next 计算书… may run";
    }
}

TEST_F(Form1Sheet, CancelLetsTheCheckGoAndWritesNothing) {
    HeldSheetMaker held;
    form1.useSheetMaker(held.maker());
    pressCtrlP();
    ASSERT_TRUE(QTest::qWaitFor([] { return shown<QProgressDialog>() != nullptr; }, kPatience));
    shown<QProgressDialog>()->findChild<QPushButton*>()->click();
    EXPECT_TRUE(QTest::qWaitFor([] { return shown<QProgressDialog>() == nullptr; }));
    EXPECT_TRUE(saveSheetAction()->isEnabled());

    held.letGo();
    QTest::qWait(300);  // the check's thread ends by itself; its sheet is dropped
    EXPECT_TRUE(dialogs.opened.isEmpty());
    EXPECT_TRUE(filesInFolder().isEmpty());
}

// The engineer closes the program while the check runs: the window goes at once, and the check,
// ending later, writes nothing and touches nothing of the window.
TEST_F(Form1Sheet, AWindowClosedWhileTheCheckRunsGoesAtOnce) {
    HeldSheetMaker held;
    auto window = std::make_unique<Form1>();
    window->useFileDialogs(dialogs);
    window->useSheetMaker(held.maker());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    for (const TypedInput& typed : kWorkedExample)
        window->findChild<QLineEdit*>(toQString(ui::boxName(typed.box)))->setText(QString::fromLatin1(typed.text));
    QTest::keyClick(window->findChild<QWidget*>(QStringLiteral("Picture1")), Qt::Key_P, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.started(); }, kPatience));

    // The check is held until after this: a window that waited for it would never go.
    window->close();
    window.reset();

    held.letGo();
    QTest::qWait(300);
    EXPECT_TRUE(dialogs.opened.isEmpty());
    EXPECT_TRUE(filesInFolder().isEmpty());
}

}  // namespace
}  // namespace veltrane::qt::testing
