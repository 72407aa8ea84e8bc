#pragma once
// Form1, the main window, built from the window description: Picture1 with the photograph and,
// on it, the labels, the eleven text boxes and Command1. Each widget's objectName is its
// control's name. The window owns its numbers; a click of Command1 runs the calculate command
// on them and on the real text boxes, which shows its own errors. The commands of
// ui/window_commands.h sit in a menu on the photograph and on their Ctrl keys; a table file
// dropped on the window runs as 批量计算… runs it.

#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

#include "core/discharge.h"
#include "qt/delayed_progress.h"
#include "qt/file_dialogs.h"
#include "qt/line_edit_text_boxes.h"
#include "qt/table_run.h"
#include "ui/sheet_job.h"
#include "ui/window_commands.h"
#include "ui/window_description.h"

namespace veltrane::qt {

class Form1 final : public QWidget {
public:
    explicit Form1(QWidget* parent = nullptr);

    // The dialogs the commands ask through: the desktop's own unless a test answers instead.
    // They must outlive the window.
    void useFileDialogs(FileDialogs& dialogs) { dialogs_ = &dialogs; }
    // How 计算书… makes the sheet once the case is computed: ui::sheetOfCase unless a test
    // makes it slow or fail. Called on the sheet's own thread.
    void useSheetMaker(ui::SheetMaker make) { sheetMaker_ = std::move(make); }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // The text boxes take dropped text themselves; a dropped table goes to the window.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The controls in creation order, indexed by their number (0: the window itself).
    std::vector<QWidget*> buildControls();
    QWidget* createControl(const ui::ControlDescription& control, QWidget* parent);

    // The commands beyond 计算: in a menu on a right click on the photograph, and on Ctrl+key.
    void addCommands(QWidget& photograph);
    void runCommand(ui::WindowCommand command);
    // 计算书…: the case computed and the file asked for on the window's thread, the sheet made
    // on a thread of its own (its finite-element check may take seconds), with a busy dialog
    // after a moment; then written and opened. One sheet at a time: 计算书… stays greyed.
    void saveSheet();
    void sheetMade();
    void letSheetGo();
    void showAbout();

    // 批量计算…: a table picked or dropped runs beside itself on a thread of its own; a
    // progress dialog appears once it takes longer than a moment, a summary box ends it.
    void chooseTable();
    void runTable(const QString& table);
    void askReplace(const QStringList& existing);
    void tableRunEnded(const batch::BesideSummary& summary);

    core::Form1Fields fields_;
    LineEditTextBoxes textBoxes_{*this};
    DesktopFileDialogs desktopDialogs_;
    FileDialogs* dialogs_ = &desktopDialogs_;

    QAction* saveSheetAction_ = nullptr;
    ui::SheetMaker sheetMaker_ = ui::sheetOfCase;
    std::unique_ptr<ui::SheetJob> sheetJob_;  // while a sheet is being made
    QString sheetFile_;                       // where it goes
    DelayedProgress sheetProgress_{*this, QStringLiteral("计算书"), [this] { letSheetGo(); }};

    QAction* runTableAction_ = nullptr;
    QString tableFolder_;          // where the open dialog starts: the last table's folder
    QPointer<TableRun> tableRun_;  // a child of the window while it runs
    DelayedProgress tableProgress_{*this, QStringLiteral("批量计算"), [this] {
                                       if (tableRun_) tableRun_->cancel();
                                   }};
};

}  // namespace veltrane::qt
