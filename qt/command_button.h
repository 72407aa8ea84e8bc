#pragma once
// Command1: a push button that is neither default nor cancel, so Enter in a text box never
// reaches it; with the focus on it, Space (on release, as Qt does) or Enter clicks it.

#include <QPushButton>

namespace veltrane::qt {

class CommandButton final : public QPushButton {
public:
    CommandButton(const QString& caption, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace veltrane::qt
