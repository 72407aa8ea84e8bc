#include "qt/runtime_error_box.h"

#include <QMessageBox>

#include "qt/text.h"
#include "ui/window_description.h"

namespace veltrane::qt {

void showRuntimeError(QWidget* window, const runtime::RuntimeError& error) {
    const QString text =
        QStringLiteral(u"运行时错误 '%1':\n\n%2").arg(error.number()).arg(toQString(error.message()));
    QMessageBox box(QMessageBox::Critical, toQString(ui::kApplicationTitle), text, QMessageBox::Ok, window);
    box.exec();
}

}  // namespace veltrane::qt
