#include "qt/runtime_error_box.h"

#include <QMessageBox>

#include "qt/text.h"
#include "ui/window_description.h"

namespace veltrane::qt {

void showRuntimeError(QWidget* window, const runtime::RuntimeError& error) {
    QMessageBox box(QMessageBox::Critical, toQString(ui::kApplicationTitle), toQString(error.report()),
                    QMessageBox::Ok, window);
    box.exec();
}

}  // namespace veltrane::qt
