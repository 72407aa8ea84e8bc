#include "qt/form1.h"

#include <QAction>
#include <QDir>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStandardPaths>
#include <algorithm>
#include <limits>
#include <stdexcept>
#include <vector>

#include "files/local_date.h"
#include "files/output_file.h"
#include "qt/command_button.h"
#include "qt/picture_box.h"
#include "qt/runtime_error_box.h"
#include "qt/system_colours.h"
#include "qt/text.h"
#include "qt/window_fonts.h"
#include "sheet/calculation_sheet.h"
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
}

void Form1::addCommands(QWidget& photograph) {
    for (const ui::WindowCommandDescription& described : ui::kWindowCommands) {
        auto* action = new QAction(toQString(described.caption), this);
        if (described.ctrlKey) {
            action->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(described.ctrlKey)));
            action->setShortcutContext(Qt::WindowShortcut);  // wherever the focus is in the window
        }
        connect(action, &QAction::triggered, this, [this, command = described.command] { runCommand(command); });
        // 批量计算… is shown greyed until the window can call the table run.
        action->setEnabled(described.command != ui::WindowCommand::RunTable);
        addAction(action);
        photograph.addAction(action);
    }
    // A right click on the photograph or on a label over it; the text boxes keep their own menu.
    photograph.setContextMenuPolicy(Qt::ActionsContextMenu);
}

void Form1::runCommand(ui::WindowCommand command) {
    switch (command) {
    case ui::WindowCommand::SaveSheet:
        saveSheet();
        return;
    case ui::WindowCommand::RunTable:
        return;
    case ui::WindowCommand::About:
        showAbout();
        return;
    }
}

void Form1::saveSheet() {
    const std::optional<core::ComputedCase> computed = ui::computeCase(textBoxes_);
    if (!computed) return;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString file = dialogs_->askWhereToSave(this, QStringLiteral("保存计算书"),
                                                  QDir(documents).filePath(toQString(ui::kDefaultSheetName)),
                                                  QStringLiteral("HTML 文件 (*.html *.htm)"));
    if (file.isEmpty()) return;
    const files::Status saved = files::writeWholeFile(
        file.toStdString(), sheet::sheetOfOneCase(*computed, ui::kVersionText, files::todaysLocalDate()));
    if (!saved.ok()) {
        showErrorBox(this, QStringLiteral("计算书未能保存。\n\n") + toQString(files::messageFor(saved.error())));
        return;
    }
    dialogs_->openWithDesktop(file);
}

void Form1::showAbout() {
    QMessageBox box(QMessageBox::Information, QStringLiteral("关于 Veltrane"),
                    toQString(ui::aboutText("在终端中输入 man veltrane（批量计算：man veltrane-batch），"
                                            "或阅读项目的 README。")),
                    QMessageBox::Ok, this);
    box.exec();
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
