// veltrane_screenshot WINDOW.png [ERROR.png [MENU.png [SUMMARY.png TABLE [OPTIONS.png]]]]: opens the window, types
// the worked example, clicks 计算 and saves what the window then shows, for the README. With a second file it then
// makes m1 = -0.5 (1 + 2·m1 is zero), clicks again and saves the screen with the error box over the window, as a user
// sees it. With a third file it then saves the menu of a right click on the photograph, with a fourth the summary box
// of 批量计算… over a copy of the given table, and with a sixth the dialog 计算书选项 of 计算书…, filled in for a dam
// with one value refused beside its field.

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "qt/application.h"
#include "qt/form1.h"
#include "qt/sheet_options_dialog.h"
#include "qt/text.h"
#include "tests/support/worked_example.h"
#include "ui/window_description.h"

namespace {

using veltrane::testing::kWorkedExample;
using veltrane::testing::TypedInput;

void typeInto(veltrane::qt::Form1& form1, const TypedInput& input) {
    auto* edit = form1.findChild<QLineEdit*>(veltrane::qt::toQString(veltrane::ui::boxName(input.box)));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, input.text);
}

// A dialog of the program's own is told by its class (they have no meta-object of their own).
template <class Shown>
Shown* shownTopLevel() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* shown = dynamic_cast<Shown*>(widget); shown && shown->isVisible()) return shown;
    return nullptr;
}

// Runs start and, once a top-level Shown is drawn, saves the screen around it and the window,
// then closes it. False when none came or the file cannot be written.
template <class Shown>
bool saveWhenShown(veltrane::qt::Form1& form1, const QString& file, const std::function<void()>& start,
                   const std::function<void(Shown&)>& close, const std::function<void(Shown&)>& prepare = {}) {
    bool saved = false;
    bool seen = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        Shown* shown = shownTopLevel<Shown>();
        if (!shown || seen) return;
        seen = true;
        if (QTest::qWaitForWindowExposed(shown)) {
            if (prepare) prepare(*shown);
            QTest::qWait(200);  // the first frame drawn whole
            const QRect area = form1.frameGeometry().united(shown->frameGeometry());
            saved = QGuiApplication::primaryScreen()
                        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                        .save(file, "PNG");
        }
        close(*shown);
    });
    poll.start();
    start();
    return QTest::qWaitFor([&] { return seen; }, 20000) && saved;
}

void clickOk(QMessageBox& box) { box.button(QMessageBox::Ok)->click(); }

// The table picked in the open dialog is the one given; nothing is opened on the desktop;
// 计算书选项 is the program's own, keeping what was typed in a settings file of its own.
class GivenTable final : public veltrane::qt::FileDialogs {
public:
    GivenTable(QString table, const QString& settings)
        : table_(std::move(table)), settings_(settings, QSettings::IniFormat) {}
    std::optional<veltrane::ui::SheetOptions> askSheetOptions(QWidget* window) override {
        return veltrane::qt::askSheetOptions(window, settings_);
    }
    QString askWhereToSave(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString askWhichFile(QWidget*, const QString&, const QString&, const QString&) override { return table_; }
    bool openWithDesktop(const QString&) override { return true; }

private:
    QString table_;
    QSettings settings_;
};

// 计算书选项 for the worked example's dam, with n typed with a decimal comma, as 确定 refuses it.
void fillInOptions(veltrane::qt::SheetOptionsDialog& dialog) {
    const std::pair<const char*, const char*> typed[] = {
        {"project", "某水库大坝"},
        {"label", "正常蓄水位"},
        {"grade", "3"},
        {"operation", "正常"},
        {"Gs", "2.70"},
        {"n", "0,38"},
        {"frostDepth", "1.2"},
        {"foundationElevation", "100.0"},
    };
    for (const auto& [name, text] : typed) dialog.findChild<QLineEdit*>(name)->setText(QString::fromUtf8(text));
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text() == veltrane::qt::toQString(veltrane::ui::kSheetOptionsOk)) button->click();
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() < 2 || arguments.size() == 5 || arguments.size() > 7) {
        std::fprintf(
            stderr, "usage: veltrane_screenshot WINDOW.png [ERROR.png [MENU.png [SUMMARY.png TABLE [OPTIONS.png]]]]\n");
        return 2;
    }
    veltrane::qt::identifyApplication();
    if (!veltrane::qt::installChineseQtTexts())
        std::fprintf(stderr, "veltrane_screenshot: Qt's Chinese texts are not installed (qt6-translations-l10n)\n");
    veltrane::qt::Form1 form1;
    form1.show();
    if (!QTest::qWaitForWindowExposed(&form1)) {
        std::fprintf(stderr, "veltrane_screenshot: the window never appeared\n");
        return 1;
    }
    for (const TypedInput& input : kWorkedExample) typeInto(form1, input);
    QTest::mouseClick(form1.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    QApplication::processEvents();
    if (!form1.grab().save(arguments[1], "PNG")) {
        std::fprintf(stderr, "veltrane_screenshot: cannot write %s\n", qPrintable(arguments[1]));
        return 1;
    }
    if (arguments.size() >= 3) {
        for (const TypedInput& input : veltrane::testing::kZeroDivisorExample) typeInto(form1, input);
        const auto click = [&] { QTest::mouseClick(form1.findChild<QPushButton*>("Command1"), Qt::LeftButton); };
        if (!saveWhenShown<QMessageBox>(form1, arguments[2], click, clickOk)) {
            std::fprintf(stderr, "veltrane_screenshot: no error box to save into %s\n", qPrintable(arguments[2]));
            return 1;
        }
    }
    if (arguments.size() >= 4) {
        QWidget* photograph = form1.findChild<QWidget*>("Picture1");
        const auto rightClick = [&] {
            const QPoint at(420, 330);
            QContextMenuEvent click(QContextMenuEvent::Mouse, at, photograph->mapToGlobal(at));
            QApplication::sendEvent(photograph, &click);
        };
        if (!saveWhenShown<QMenu>(form1, arguments[3], rightClick, [](QMenu& menu) { menu.close(); })) {
            std::fprintf(stderr, "veltrane_screenshot: no menu to save into %s\n", qPrintable(arguments[3]));
            return 1;
        }
    }
    if (arguments.size() >= 6) {
        // The table in a folder of its own, where its results and its sheet may appear.
        QTemporaryDir folder;
        const QString table = folder.filePath(QFileInfo(arguments[5]).fileName());
        GivenTable dialogs(table, folder.filePath(QStringLiteral("Veltrane.conf")));
        form1.useFileDialogs(dialogs);
        const auto withCtrl = [&](Qt::Key key) {
            // Without a window manager nothing activates the window but the program, and
            // shortcuts reach only an active window.
            form1.activateWindow();
            static_cast<void>(QTest::qWaitForWindowActive(&form1));  // what is not shown tells
            QTest::keyClick(&form1, key, Qt::ControlModifier);
        };
        const auto ctrlB = [&] { withCtrl(Qt::Key_B); };
        if (!folder.isValid() || !QFile::copy(arguments[5], table) ||
            !saveWhenShown<QMessageBox>(form1, arguments[4], ctrlB, clickOk)) {
            std::fprintf(stderr, "veltrane_screenshot: no summary of %s to save into %s\n", qPrintable(arguments[5]),
                         qPrintable(arguments[4]));
            return 1;
        }
        // The case of the sheet: the worked example again, in place of the one that failed.
        const auto ctrlP = [&] {
            for (const TypedInput& input : kWorkedExample) typeInto(form1, input);
            withCtrl(Qt::Key_P);
        };
        const auto cancel = [](veltrane::qt::SheetOptionsDialog& dialog) { dialog.reject(); };
        if (arguments.size() == 7 &&
            !saveWhenShown<veltrane::qt::SheetOptionsDialog>(form1, arguments[6], ctrlP, cancel, fillInOptions)) {
            std::fprintf(stderr, "veltrane_screenshot: no 计算书选项 to save into %s\n", qPrintable(arguments[6]));
            return 1;
        }
    }
    return 0;
}
