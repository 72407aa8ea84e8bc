#include "tests/qt/form1_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include "qt/text.h"
#include "ui/window_description.h"

namespace veltrane::qt::testing {

DistinctPalette::DistinctPalette() : original_(QApplication::palette()) {
    QPalette palette = original_;
    palette.setColor(QPalette::Window, QColor(0xf0, 0xe0, 0xd0));
    palette.setColor(QPalette::Button, QColor(0xe0, 0xe8, 0xf0));
    palette.setColor(QPalette::ButtonText, QColor(0x0a, 0x0b, 0x0c));
    palette.setColor(QPalette::Active, QPalette::WindowText, QColor(0x65, 0x43, 0x21));
    palette.setColor(QPalette::Inactive, QPalette::WindowText, QColor(0x12, 0x34, 0x56));
    QApplication::setPalette(palette);
}

DistinctPalette::~DistinctPalette() { QApplication::setPalette(original_); }

MessageBoxCatcher::MessageBoxCatcher() {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { closeBox(); });
    timer_.start();
}

void MessageBoxCatcher::closeBox() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (!box || !box->isVisible()) continue;
        ++boxes;
        title = box->windowTitle();
        text = box->text();
        buttons.clear();
        for (QAbstractButton* button : box->buttons()) buttons.push_back(button->text());
        box->button(QMessageBox::Ok)->click();
    }
}

void Form1Test::SetUp() {
    form1.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form1));
    // Without a window manager (Xvfb) nothing activates a window but the program itself.
    form1.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form1));
}

QWidget* Form1Test::control(std::string_view name) const {
    auto* widget = form1.findChild<QWidget*>(toQString(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

QLineEdit* Form1Test::box(std::string_view name) const {
    auto* edit = qobject_cast<QLineEdit*>(control(name));
    EXPECT_NE(edit, nullptr) << name << " is no text box";
    return edit;
}

QLineEdit* Form1Test::box(ui::Box box) const { return this->box(ui::boxName(box)); }

QPushButton* Form1Test::command1() const { return qobject_cast<QPushButton*>(control("Command1")); }

void Form1Test::type(std::span<const TypedInput> inputs) {
    QWidget* focus = QApplication::focusWidget();
    for (const TypedInput& input : inputs) {
        QLineEdit* edit = box(input.box);
        edit->setFocus();
        QTest::keyClicks(edit, QString::fromUtf8(input.text));
    }
    if (focus) focus->setFocus();
}

QImage Form1Test::picture() {
    QImage image = form1.grab().toImage();
    image.setDevicePixelRatio(1.0);
    return image;
}

}  // namespace veltrane::qt::testing
