#include "qt/command_button.h"

#include <QKeyEvent>

namespace veltrane::qt {

CommandButton::CommandButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    setAutoDefault(false);
    setDefault(false);
}

void CommandButton::keyPressEvent(QKeyEvent* event) {
    // Qt leaves Enter on a focused button to a dialog's default button; here the button
    // itself answers it, on the press, like a click.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (!event->isAutoRepeat()) click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

}  // namespace veltrane::qt
