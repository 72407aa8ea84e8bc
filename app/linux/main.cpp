// veltrane: the seepage calculator's window on Linux. One thread; the program ends when the
// window is closed.

#include <QApplication>

#include "qt/application.h"
#include "qt/form1.h"

int main(int argc, char* argv[]) {
    // Qt takes its own options (-platform and the like); the program reads no arguments.
    QApplication application(argc, argv);
    veltrane::qt::identifyApplication();
    // Without Qt's translations the window still works; only Qt's own texts stay in English.
    veltrane::qt::installChineseQtTexts();
    veltrane::qt::Form1 form1;
    form1.show();
    return QApplication::exec();
}
