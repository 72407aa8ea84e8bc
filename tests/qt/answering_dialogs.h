#pragma once
// What the tests of the window's commands answer with: the file dialogs answered from a
// script, and ways to reach what a command shows while it runs modal.

#include <QApplication>
#include <QFile>
#include <QStringList>
#include <QTimer>
#include <functional>

#include "qt/file_dialogs.h"
#include "qt/sheet_options_dialog.h"

namespace veltrane::qt::testing {

// Answers the file dialogs with files chosen beforehand (empty: cancel) and notes every question.
// 计算书选项 answers with `options` (nothing: cancel) unless the test asks for the real
// dialog, remembering in `remembered`.
class AnsweringDialogs final : public FileDialogs {
public:
    std::optional<ui::SheetOptions> askSheetOptions(QWidget* window) override {
        ++optionsAsked;
        return remembered != nullptr ? qt::askSheetOptions(window, *remembered) : options;
    }
    QString askWhereToSave(QWidget*, const QString& title, const QString& suggested, const QString&) override {
        asked.push_back(title);
        suggestion = suggested;
        return answer;
    }
    QString askWhichFile(QWidget*, const QString& title, const QString& folder, const QString& filter) override {
        asked.push_back(title);
        suggestion = folder;
        offered = filter;
        return answer;
    }
    bool openWithDesktop(const QString& file) override {
        opened.push_back(file);
        return opens;
    }

    std::optional<ui::SheetOptions> options = ui::SheetOptions{};
    QSettings* remembered = nullptr;
    int optionsAsked = 0;
    QString answer;
    QString suggestion;
    QString offered;
    QStringList asked;
    QStringList opened;
    bool opens = true;  // false: as a desktop without a program for the file
};

// Runs `step` on every turn of the event loop until it says it is done, while something modal runs.
class EachTurn {
public:
    explicit EachTurn(std::function<bool()> step) : step_(std::move(step)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (!done && step_()) done = true;
        });
        timer_.start(10);
    }
    bool done = false;

private:
    std::function<bool()> step_;
    QTimer timer_;
};

template <class Widget>
Widget* shown() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<Widget*>(widget); found && found->isVisible()) return found;
    return nullptr;
}

inline QString readAll(const QString& file) {
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
}

}  // namespace veltrane::qt::testing
