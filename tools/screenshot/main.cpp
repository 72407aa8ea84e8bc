// veltrane_screenshot OUTPUT.png: opens the window, types the worked example, clicks 计算 and
// saves what the window then shows, for the README.

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdio>

#include "qt/application.h"
#include "qt/form1.h"
#include "qt/text.h"
#include "tests/support/worked_example.h"
#include "ui/window_description.h"

namespace {

using veltrane::testing::kWorkedExample;
using veltrane::testing::TypedInput;

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: veltrane_screenshot OUTPUT.png\n");
        return 2;
    }
    veltrane::qt::identifyApplication();
    veltrane::qt::Form1 form1;
    form1.show();
    if (!QTest::qWaitForWindowExposed(&form1)) {
        std::fprintf(stderr, "veltrane_screenshot: the window never appeared\n");
        return 1;
    }
    for (const TypedInput& input : kWorkedExample) {
        auto* edit = form1.findChild<QLineEdit*>(veltrane::qt::toQString(veltrane::ui::boxName(input.box)));
        edit->setFocus();
        QTest::keyClicks(edit, input.text);
    }
    QTest::mouseClick(form1.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    QApplication::processEvents();
    if (!form1.grab().save(arguments[1], "PNG")) {
        std::fprintf(stderr, "veltrane_screenshot: cannot write %s\n", qPrintable(arguments[1]));
        return 1;
    }
    return 0;
}
