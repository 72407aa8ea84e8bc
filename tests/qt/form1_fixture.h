#pragma once
// A freshly built, shown and active main window per test, and the worked example.

#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <array>
#include <span>
#include <string_view>

#include "qt/form1.h"
#include "tests/support/worked_example.h"
#include "ui/text_boxes.h"

namespace veltrane::qt::testing {

using veltrane::testing::kWorkedExample;
using veltrane::testing::kWorkedExampleDischarge;
using veltrane::testing::kZeroDivisorExample;
using veltrane::testing::TypedInput;

// While it lives, the application's palette has a different colour for every part a
// colour of the window could be taken from, so that a test can tell which one it got.
class DistinctPalette {
public:
    DistinctPalette();
    ~DistinctPalette();
    DistinctPalette(const DistinctPalette&) = delete;
    DistinctPalette& operator=(const DistinctPalette&) = delete;

private:
    QPalette original_;
};

// Closes every message box that appears while it lives (a click runs to its end only once
// its box is closed), noting what the box said and what its buttons read.
class MessageBoxCatcher {
public:
    MessageBoxCatcher();
    int boxes = 0;
    QString title;
    QString text;
    QStringList buttons;

private:
    void closeBox();
    QTimer timer_;
};

class Form1Test : public ::testing::Test {
protected:
    void SetUp() override;

    QWidget* control(std::string_view name) const;
    QLineEdit* box(std::string_view name) const;
    QLineEdit* box(ui::Box box) const;
    QPushButton* command1() const;
    // Types each text with key clicks into its box, leaving the focus where it was.
    void type(std::span<const TypedInput> inputs);
    // The window as it is drawn, one pixel per device-independent pixel.
    QImage picture();

    DistinctPalette palette_;  // before the window, which takes its colours when it is built
    Form1 form1;
};

}  // namespace veltrane::qt::testing
