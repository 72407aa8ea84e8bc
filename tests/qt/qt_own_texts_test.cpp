// The texts Qt draws itself, on the real widgets: the error box's button and a text box's
// context menu speak Chinese like the rest of the window, whatever language the system is set
// to (ctest runs these once more under a German locale).
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>

#include "tests/qt/form1_fixture.h"

namespace veltrane::qt::testing {
namespace {

// An entry's words without its access key ("(&C)") and its shortcut (after the tab).
QString wordsOf(const QAction* action) {
    QString words = action->text().section(u'\t', 0, 0);
    words.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    return words.remove(u'&').trimmed();
}

using QtOwnTexts = Form1Test;

TEST_F(QtOwnTexts, ErrorBoxButtonReadsQueDing) {
    type(kZeroDivisorExample);
    MessageBoxCatcher catcher;
    QTest::mouseClick(command1(), Qt::LeftButton);
    ASSERT_EQ(catcher.boxes, 1);
    EXPECT_EQ(catcher.buttons, QStringList{QStringLiteral("确定")}) << catcher.buttons.join(u' ').toStdString();
}

TEST_F(QtOwnTexts, TextBoxContextMenuIsChinese) {
    for (const char* name : {"Text1", "Text10"}) {
        QLineEdit* edit = box(name);
        edit->setText("12.5");
        edit->setFocus();
        // What the platform sends on a right click or the menu key.
        QContextMenuEvent request(QContextMenuEvent::Keyboard, edit->rect().center(),
                                  edit->mapToGlobal(edit->rect().center()));
        QApplication::sendEvent(edit, &request);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << name;
        QStringList entries;
        for (const QAction* action : menu->actions())
            if (!action->isSeparator()) entries.push_back(wordsOf(action));
        menu->close();
        EXPECT_EQ(entries.size(), 7) << name;  // undo, redo, cut, copy, paste, delete, select all
        for (const QString& words : entries)
            EXPECT_FALSE(words.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
                << name << " " << words.toStdString();
        EXPECT_TRUE(entries.contains(QStringLiteral("复制"))) << name << " " << entries.join(u' ').toStdString();
        EXPECT_TRUE(entries.contains(QStringLiteral("粘贴"))) << name << " " << entries.join(u' ').toStdString();
    }
}

}  // namespace
}  // namespace veltrane::qt::testing
