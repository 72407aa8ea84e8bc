#include "qt/runtime_error_box.h"

#include <QMessageBox>

#include "qt/text.h"
#include "ui/window_description.h"

namespace veltrane::qt {

void showErrorBox(QWidget* window, const QString& text) {
    QMessageBox box(QMessageBox::Critical, toQString(ui::kApplicationTitle), text, QMessageBox::Ok, window);
    box.exec();
}

void showRuntimeError(QWidget* window, const runtime::RuntimeError& error) {
    showErrorBox(window, toQString(error.report()));
}

}  // namespace veltrane::qt
