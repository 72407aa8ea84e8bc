#include "qt/form1.h"

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QStandardPaths>
#include <algorithm>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "files/output_file.h"
#include "qt/command_button.h"
#include "qt/picture_box.h"
#include "qt/runtime_error_box.h"
#include "qt/system_colours.h"
#include "qt/text.h"
#include "qt/window_fonts.h"
#include "ui/calculate_command.h"

namespace veltrane::qt {
namespace {

using ui::ControlDescription;
using ui::ControlKind;

// Qt's device-independent pixels are pixels at 96 dpi; Qt scales them to the screen, so the
// whole layout, photograph included, keeps its proportions at any resolution.
int pixels(int twips) { return ui::twipsToPixels(twips); }

QLabel* createLabel(const ControlDescription& control, QWidget* parent) {
    auto* label = new QLabel(toQString(control.caption), parent);
    label->setTextFormat(Qt::PlainText);
    // A caption too wide for its label breaks into further lines; the label keeps its size.
    label->setWordWrap(true);
    const Qt::Alignment across = control.alignment == ui::Alignment::Centre ? Qt::AlignHCenter : Qt::AlignLeft;
    label->setAlignment(across | Qt::AlignTop);
    // Opaque: a plain button-face box over the photograph.
    label->setBackgroundRole(QPalette::Button);
    label->setForegroundRole(QPalette::ButtonText);
    label->setAutoFillBackground(true);
    return label;
}

QLineEdit* createTextBox(ui::Box box, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    // QLineEdit stops at 32767 characters unless told otherwise; the boxes have no limit.
    edit->setMaxLength(std::numeric_limits<int>::max());
    // A screen reader announces the box by the label beside it.
    edit->setAccessibleName(toQString(ui::labelOf(box).caption));
    return edit;
}

void applyOwnSettings(const ControlDescription& control, QWidget& widget) {
    if (control.ownFont) widget.setFont(describedFont(*control.ownFont));
    if (control.foreColour) {
        QPalette palette = widget.palette();
        palette.setColor(widget.foregroundRole(), resolveColour(*control.foreColour, palette));
        widget.setPalette(palette);
    }
}

// The progress dialog of a table run counts in thousandths of the table.
constexpr int kTableSteps = 1000;

// The one table file a drag brings, or nothing: several files, a folder or another kind of
// file is no table to run.
QString droppedTable(const QMimeData* data) {
    if (data == nullptr || data->urls().size() != 1 || !data->urls().front().isLocalFile()) return {};
    const QFileInfo file(data->urls().front().toLocalFile());
    const QString suffix = file.suffix().toLower();
    const bool table =
        suffix == u"csv" || suffix == u"tsv" || suffix == u"txt" || suffix == u"xlsx" || suffix == u"xlsm";
    return table && file.isFile() ? file.filePath() : QString();
}

// Tab and Shift+Tab follow the tab indexes, skipping the labels, which take no focus; the
// window opens with the focus on the first of them (Picture1), so no box shows a caret.
void orderFocus(const std::vector<QWidget*>& byNumber) {
    std::vector<const ControlDescription*> byTabIndex;
    for (const ControlDescription& control : ui::form1Description().subspan(1)) byTabIndex.push_back(&control);
    std::ranges::sort(byTabIndex, {}, &ControlDescription::tabIndex);
    QWidget* previous = nullptr;
    for (const ControlDescription* control : byTabIndex) {
        QWidget* widget = byNumber.at(static_cast<std::size_t>(control->number));
        if (widget->focusPolicy() == Qt::NoFocus) continue;
        if (previous)
            QWidget::setTabOrder(previous, widget);
        else
            widget->setFocus();
        previous = widget;
    }
}

}  // namespace

Form1::Form1(QWidget* parent) : QWidget(parent) {
    const ControlDescription& window = ui::form1Window();
    setObjectName(toQString(window.name));
    // Exactly the caption: no application display name is set, so Qt appends nothing.
    setWindowTitle(toQString(window.caption));
    setFont(windowFont());
    // The background shows only where Picture1 leaves the client area uncovered. A window
    // paints the palette's window colour unless it fills its own background.
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    resize(pixels(window.width), pixels(window.height));

    const std::vector<QWidget*> byNumber = buildControls();
    orderFocus(byNumber);
    addCommands(*byNumber.at(static_cast<std::size_t>(ui::findControl("Picture1")->number)));
    setAcceptDrops(true);
    for (QLineEdit* edit : findChildren<QLineEdit*>()) edit->installEventFilter(this);
    tableFolder_ = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void Form1::addCommands(QWidget& photograph) {
    for (const ui::WindowCommandDescription& described : ui::kWindowCommands) {
        auto* action = new QAction(toQString(described.caption), this);
        if (described.ctrlKey) {
            action->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(described.ctrlKey)));
            action->setShortcutContext(Qt::WindowShortcut);  // wherever the focus is in the window
        }
        connect(action, &QAction::triggered, this, [this, command = described.command] { runCommand(command); });
        if (described.command == ui::WindowCommand::SaveSheet) saveSheetAction_ = action;
        if (described.command == ui::WindowCommand::RunTable) runTableAction_ = action;
        addAction(action);
        photograph.addAction(action);
    }
    // A right click on the photograph or on a label over it; the text boxes keep their own menu.
    // Nothing else on the window shows it is there: the photograph says so when pointed at.
    photograph.setContextMenuPolicy(Qt::ActionsContextMenu);
    photograph.setToolTip(toQString(ui::kPhotographTip));
}

void Form1::runCommand(ui::WindowCommand command) {
    switch (command) {
    case ui::WindowCommand::SaveSheet:
        saveSheet();
        return;
    case ui::WindowCommand::RunTable:
        chooseTable();
        return;
    case ui::WindowCommand::About:
        showAbout();
        return;
    }
}

void Form1::saveSheet() {
    if (sheetJob_) return;
    const std::optional<core::ComputedCase> computed = ui::computeCase(textBoxes_);
    if (!computed) return;
    // What the sheet says beyond the ten boxes: its checks need the grade, the soil and so on.
    std::optional<ui::SheetOptions> options = dialogs_->askSheetOptions(this);
    if (!options) return;
    // Asked before the check runs: the question follows the command at once, and what comes
    // later, while the engineer may be typing the next case, is only the sheet or its failure.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString file = dialogs_->askWhereToSave(this, QStringLiteral("保存计算书"),
                                                  QDir(documents).filePath(toQString(ui::kDefaultSheetName)),
                                                  QStringLiteral("HTML 文件 (*.html *.htm)"));
    if (file.isEmpty()) return;
    try {
        // Posted with the window as context: dropped if the window is gone before it arrives.
        sheetJob_ = std::make_unique<ui::SheetJob>(sheetMaker_, ui::sheetCase(*computed, std::move(*options)), [this] {
            QMetaObject::invokeMethod(
                this, [this] { sheetMade(); }, Qt::QueuedConnection);
        });
    } catch (const std::system_error&) {
        showErrorBox(this, QStringLiteral("计算书未能生成：系统未能创建计算线程。"));
        return;
    }
    sheetFile_ = file;
    saveSheetAction_->setEnabled(false);
    sheetProgress_.start(QStringLiteral("正在做有限元校核…"), 0);
}

void Form1::sheetMade() {
    if (!sheetJob_) return;
    const ui::SheetOutcome made = sheetJob_->outcome();
    const QString file = sheetFile_;
    letSheetGo();
    if (!made.failure.empty()) {
        showErrorBox(this, toQString(made.failure));
        return;
    }
    const files::Status saved = files::writeWholeFile(file.toStdString(), made.html);
    if (!saved.ok()) {
        showErrorBox(this, QStringLiteral("计算书未能保存。\n\n") + toQString(files::messageFor(saved.error())));
        return;
    }
    // Saved all the same: the engineer is told where, rather than seeing nothing happen.
    if (!dialogs_->openWithDesktop(file))
        showErrorBox(this, QStringLiteral("计算书已保存在 %1，但未能打开它：桌面上没有打开它的程序。").arg(file));
}

void Form1::letSheetGo() {
    sheetJob_.reset();
    sheetProgress_.end();
    saveSheetAction_->setEnabled(true);
}

void Form1::showAbout() {
    QMessageBox box(QMessageBox::Information, QStringLiteral("关于 Veltrane"),
                    toQString(ui::aboutText("在终端中输入 man veltrane（批量计算：man veltrane-batch），"
                                            "或阅读项目的 README。",
                                            false)),
                    QMessageBox::Ok, this);
    box.exec();
}

void Form1::chooseTable() {
    const QString table =
        dialogs_->askWhichFile(this, QStringLiteral("批量计算：选择工况表"), tableFolder_,
                               QStringLiteral("工况表 (*.csv *.tsv *.txt *.xlsx *.xlsm);;所有文件 (*)"));
    if (!table.isEmpty()) runTable(table);
}

void Form1::runTable(const QString& table) {
    // One table at a time: 批量计算… stays greyed and drops are refused until it ends.
    if (tableRun_) return;
    runTableAction_->setEnabled(false);
    tableFolder_ = QFileInfo(table).absolutePath();
    try {
        tableRun_ =
            new TableRun(table,
                         {[this](const QStringList& existing) { askReplace(existing); },
                          [this](double share) { tableProgress_.setValue(static_cast<int>(share * kTableSteps)); },
                          [this](const batch::BesideSummary& summary) { tableRunEnded(summary); }},
                         this);
    } catch (const std::system_error&) {
        runTableAction_->setEnabled(true);
        showErrorBox(this, QStringLiteral("批量计算未能开始：系统未能创建计算线程。"));
        return;
    }
    tableProgress_.start(QStringLiteral("正在计算 %1…").arg(QFileInfo(table).fileName()), kTableSteps);
}

void Form1::askReplace(const QStringList& existing) {
    // The time spent answering is no time the run took.
    tableProgress_.hold();
    std::vector<std::string> names;
    for (const QString& name : existing) names.push_back(name.toStdString());
    QMessageBox question(QMessageBox::Question, QStringLiteral("批量计算"), toQString(batch::replaceQuestion(names)),
                         QMessageBox::Yes | QMessageBox::No, this);
    question.setDefaultButton(QMessageBox::No);
    const bool replace = question.exec() == QMessageBox::Yes;
    if (!tableRun_) return;
    tableRun_->answerReplace(replace);
    if (replace) tableProgress_.waitAMoment();
}

void Form1::tableRunEnded(const batch::BesideSummary& summary) {
    tableProgress_.end();
    // The run's thread has ended its work; deleting it waits for the thread itself, later,
    // outside the call it made.
    if (tableRun_) tableRun_->deleteLater();
    tableRun_ = nullptr;
    runTableAction_->setEnabled(true);

    const std::string text = batch::summaryText(summary);
    if (text.empty()) return;  // the engineer stopped it
    const bool written = summary.outcome == batch::BesideOutcome::written;
    QMessageBox box(written && summary.failed == 0 ? QMessageBox::Information : QMessageBox::Warning,
                    QStringLiteral("批量计算"), toQString(text), QMessageBox::Ok, this);
    QPushButton* openFolder = written ? box.addButton(QStringLiteral("打开文件夹"), QMessageBox::ActionRole) : nullptr;
    box.setDefaultButton(QMessageBox::Ok);
    // With a button of its own beside 确定 the box would take no Esc and refuse its close button.
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
    if (openFolder != nullptr && box.clickedButton() == openFolder &&
        !dialogs_->openWithDesktop(QFileInfo(toQString(summary.resultsPath)).absolutePath()))
        showErrorBox(this, QStringLiteral("未能打开结果所在的文件夹：桌面上没有打开它的程序。"));
}

void Form1::dragEnterEvent(QDragEnterEvent* event) {
    if (!tableRun_ && !droppedTable(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void Form1::dropEvent(QDropEvent* event) {
    const QString table = droppedTable(event->mimeData());
    if (table.isEmpty()) return;
    event->acceptProposedAction();
    runTable(table);
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
    auto* drop = static_cast<QDropEvent*>(event);
    if (qobject_cast<QLineEdit*>(watched) == nullptr || droppedTable(drop->mimeData()).isEmpty()) return false;
    if (type == QEvent::Drop)
        dropEvent(drop);
    else if (tableRun_)
        drop->ignore();
    else
        drop->acceptProposedAction();
    return true;
}

std::vector<QWidget*> Form1::buildControls() {
    const auto description = ui::form1Description();
    std::vector<QWidget*> byNumber(description.size(), nullptr);
    byNumber.front() = this;
    for (const ControlDescription& control : description.subspan(1)) {
        QWidget* parentWidget = byNumber.at(static_cast<std::size_t>(control.parent));
        QWidget* widget = createControl(control, parentWidget);
        widget->setObjectName(toQString(control.name));
        applyOwnSettings(control, *widget);
        // Positions count from the parent's inner area, inside its border.
        const QPoint inner = parentWidget->contentsRect().topLeft();
        widget->setGeometry(QRect(inner + QPoint(pixels(control.left), pixels(control.top)),
                                  QSize(pixels(control.width), pixels(control.height))));
        byNumber.at(static_cast<std::size_t>(control.number)) = widget;
    }
    return byNumber;
}

QWidget* Form1::createControl(const ControlDescription& control, QWidget* parent) {
    switch (control.kind) {
    case ControlKind::PictureBox:
        return new PictureBox(decodePhotograph(), parent);
    case ControlKind::Label:
        return createLabel(control, parent);
    case ControlKind::TextBox: {
        const ui::Box box = ui::boxOf(control).value();
        QLineEdit* edit = createTextBox(box, parent);
        textBoxes_.attach(box, *edit);
        return edit;
    }
    case ControlKind::CommandButton: {
        // The window's one button, and the one event with a handler: its click.
        auto* button = new CommandButton(toQString(control.caption), parent);
        connect(button, &QAbstractButton::clicked, this, [this] { ui::calculateCommand(textBoxes_, fields_); });
        return button;
    }
    case ControlKind::Window:
        break;
    }
    throw std::logic_error("the window description puts a window among Form1's controls");
}

}  // namespace veltrane::qt
