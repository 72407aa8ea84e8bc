// veltrane_screenshot WINDOW.png [ERROR.png]: opens the window, types the worked example, clicks
// 计算 and saves what the window then shows, for the README. With a second file it then makes
// m1 = -0.5 (1 + 2·m1 is zero), clicks again and saves the screen with the error box over the
// window, as a user sees it.

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "qt/application.h"
#include "qt/form1.h"
#include "qt/text.h"
#include "tests/support/worked_example.h"
#include "ui/window_description.h"

namespace {

using veltrane::testing::kWorkedExample;
using veltrane::testing::TypedInput;

void typeInto(veltrane::qt::Form1& form1, const TypedInput& input) {
    auto* edit = form1.findChild<QLineEdit*>(veltrane::qt::toQString(veltrane::ui::boxName(input.box)));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, input.text);
}

QMessageBox* shownMessageBox() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) return box;
    return nullptr;
}

// Clicks 计算 and, once the error box is drawn, saves the screen around it and the window,
// then closes it. False when no box came or the file cannot be written.
bool saveErrorBox(veltrane::qt::Form1& form1, const QString& file) {
    bool saved = false;
    bool seen = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QMessageBox* box = shownMessageBox();
        if (!box || seen) return;
        seen = true;
        if (QTest::qWaitForWindowExposed(box)) {
            QTest::qWait(200);  // the first frame drawn whole
            const QRect area = form1.frameGeometry().united(box->frameGeometry());
            saved = QGuiApplication::primaryScreen()
                        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                        .save(file, "PNG");
        }
        box->button(QMessageBox::Ok)->click();
    });
    poll.start();
    QTest::mouseClick(form1.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    return seen && saved;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 2 && arguments.size() != 3) {
        std::fprintf(stderr, "usage: veltrane_screenshot WINDOW.png [ERROR.png]\n");
        return 2;
    }
    veltrane::qt::identifyApplication();
    if (!veltrane::qt::installChineseQtTexts())
        std::fprintf(stderr, "veltrane_screenshot: Qt's Chinese texts are not installed (qt6-translations-l10n)\n");
    veltrane::qt::Form1 form1;
    form1.show();
    if (!QTest::qWaitForWindowExposed(&form1)) {
        std::fprintf(stderr, "veltrane_screenshot: the window never appeared\n");
        return 1;
    }
    for (const TypedInput& input : kWorkedExample) typeInto(form1, input);
    QTest::mouseClick(form1.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    QApplication::processEvents();
    if (!form1.grab().save(arguments[1], "PNG")) {
        std::fprintf(stderr, "veltrane_screenshot: cannot write %s\n", qPrintable(arguments[1]));
        return 1;
    }
    if (arguments.size() == 3) {
        for (const TypedInput& input : veltrane::testing::kZeroDivisorExample) typeInto(form1, input);
        if (!saveErrorBox(form1, arguments[2])) {
            std::fprintf(stderr, "veltrane_screenshot: no error box to save into %s\n", qPrintable(arguments[2]));
            return 1;
        }
    }
    return 0;
}
