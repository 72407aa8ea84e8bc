// The keyboard and the mouse on the window: focus order, and what does and does not run the
// calculate command.
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include "qt/text.h"
#include "tests/qt/form1_fixture.h"
#include "ui/window_description.h"

namespace veltrane::qt::testing {
namespace {

// Right column downwards, the output box and the button, left column upwards, Text11 last.
constexpr std::array<const char*, 13> kFocusCycle{"Picture1", "Text6", "Text7", "Text8", "Text9", "Text10", "Command1",
                                                  "Text5",    "Text4", "Text3", "Text2", "Text1", "Text11"};

QString focusName() {
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QStringLiteral("(nothing)");
}

using Form1Keyboard = Form1Test;

TEST_F(Form1Keyboard, OpensWithFocusOnThePictureAndTabCyclesByTabIndex) {
    EXPECT_EQ(focusName(), "Picture1");
    for (std::size_t step = 1; step <= kFocusCycle.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(focusName(), kFocusCycle[step % kFocusCycle.size()]) << "Tab " << step;
    }
    for (std::size_t step = 1; step <= kFocusCycle.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(focusName(), kFocusCycle[(kFocusCycle.size() - step) % kFocusCycle.size()]) << "Shift+Tab " << step;
    }
}

TEST_F(Form1Keyboard, EnterInATextBoxRunsNothing) {
    type(kWorkedExample);
    for (const ui::ControlDescription& description : ui::form1Description()) {
        if (description.kind != ui::ControlKind::TextBox) continue;
        QLineEdit* edit = box(description.name);
        edit->setFocus();
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) QTest::keyClick(edit, key);
        EXPECT_EQ(focusName(), toQString(description.name));
    }
    EXPECT_EQ(box("Text10")->text(), "");
    for (const TypedInput& input : kWorkedExample) EXPECT_EQ(box(input.box)->text(), input.text);
}

TEST_F(Form1Keyboard, ClicksOnTheLabelsAndThePhotographRunNothing) {
    type(kWorkedExample);
    for (const ui::ControlDescription& description : ui::form1Description().subspan(1)) {
        if (description.kind == ui::ControlKind::Label || description.kind == ui::ControlKind::PictureBox)
            QTest::mouseClick(control(description.name), Qt::LeftButton, {}, QPoint(3, 3));
    }
    EXPECT_EQ(box("Text10")->text(), "");
}

TEST_F(Form1Keyboard, SpaceOrEnterOnTheFocusedButtonRunsTheCommand) {
    struct ButtonKey {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const ButtonKey keys[] = {{"Space", Qt::Key_Space, Qt::NoModifier},
                              {"Return", Qt::Key_Return, Qt::NoModifier},
                              {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier}};
    type(kWorkedExample);
    for (const ButtonKey& key : keys) {
        box("Text10")->clear();
        command1()->setFocus();
        QTest::keyClick(command1(), key.key, key.modifiers);
        EXPECT_EQ(box("Text10")->text(), kWorkedExampleDischarge) << key.name;
    }
}

TEST(Form1Lifetime, ClosingTheWindowEndsTheProgram) {
    Form1 form1;
    form1.show();
    // Half-filled boxes change nothing: no question is asked.
    form1.findChild<QLineEdit*>("Text1")->setText("30");
    QTimer::singleShot(0, &form1, [&] { form1.close(); });
    QTimer::singleShot(5000, [] { QApplication::exit(1); });  // the program would have hung
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(form1.isVisible());
}

}  // namespace
}  // namespace veltrane::qt::testing
