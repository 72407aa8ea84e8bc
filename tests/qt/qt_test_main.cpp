// One QApplication for all the window's tests, set up as the program sets itself up.
#include <gtest/gtest.h>

#include <QApplication>

#include "qt/application.h"

int main(int argc, char* argv[]) {
    // Listing the tests at build time happens without a display: draw offscreen then.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    veltrane::qt::identifyApplication();
    veltrane::qt::installChineseQtTexts();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
