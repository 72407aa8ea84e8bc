// Command1's click on the real window: the worked example, and a run-time error reported in a
// message box after which the window goes on.
#include <QTest>

#include "tests/qt/form1_fixture.h"

namespace veltrane::qt::testing {
namespace {

class Form1Command : public Form1Test {
protected:
    std::vector<QString> allTexts() const {
        std::vector<QString> texts;
        for (const char* name :
             {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7", "Text8", "Text9", "Text10", "Text11"})
            texts.push_back(box(name)->text());
        return texts;
    }
};

TEST_F(Form1Command, WorkedExampleShowsTheDischargeAndTheNumbersAsRead) {
    box("Text10")->setFocus();
    QTest::keyClicks(box("Text10"), "plays no part");
    type(kWorkedExample);
    QTest::mouseClick(command1(), Qt::LeftButton);
    EXPECT_EQ(box("Text10")->text(), kWorkedExampleDischarge);
    for (const TypedInput& input : kWorkedExample)
        EXPECT_EQ(box(input.box)->text(), input.text) << ui::boxName(input.box);

    // A second click reads what the first wrote back and comes to the same.
    QTest::mouseClick(command1(), Qt::LeftButton);
    EXPECT_EQ(box("Text10")->text(), kWorkedExampleDischarge);
}

TEST_F(Form1Command, RuntimeErrorIsShownAndTheWindowGoesOn) {
    type(kZeroDivisorExample);
    const std::vector<QString> before = allTexts();
    {
        MessageBoxCatcher catcher;
        QTest::mouseClick(command1(), Qt::LeftButton);
        EXPECT_EQ(catcher.boxes, 1);
        EXPECT_EQ(catcher.title, "Veltrane");
        EXPECT_TRUE(catcher.text.contains("11")) << catcher.text.toStdString();
        EXPECT_TRUE(catcher.text.contains(u"除数为零")) << catcher.text.toStdString();
    }
    EXPECT_EQ(allTexts(), before);
    EXPECT_TRUE(form1.isVisible());

    // Mend m1 and the same window computes the worked example.
    box("Text4")->clear();
    type(std::array<TypedInput, 1>{{{ui::Box::Text4, "3"}}});
    QTest::mouseClick(command1(), Qt::LeftButton);
    EXPECT_EQ(box("Text10")->text(), kWorkedExampleDischarge);
}

}  // namespace
}  // namespace veltrane::qt::testing
