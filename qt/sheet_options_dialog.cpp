#include "qt/sheet_options_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "qt/text.h"

namespace veltrane::qt {
namespace {

// The reason's colour: a dark red that stays legible on the dialog's face.
const QColor kReasonColour(0xB0, 0x00, 0x00);

QString withoutAccessKey(std::string_view caption) {
    QString text = toQString(caption);
    const qsizetype amp = text.indexOf(u"(&");
    return amp < 0 ? text.remove(u'&') : text.left(amp);
}

}  // namespace

SheetOptionsDialog::SheetOptionsDialog(QSettings& remembered, QWidget* parent)
    : QDialog(parent), remembered_(remembered) {
    setObjectName(QStringLiteral("SheetOptions"));
    setWindowTitle(toQString(ui::kSheetOptionsTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(toQString(ui::kSheetOptionsIntro), this));

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    remembered_.beginGroup(QString::fromLatin1(kSettingsGroup));
    for (const ui::SheetOptionField& field : ui::sheetOptionFields()) {
        const QString name =
            QString::fromLatin1(field.remembered.data(), static_cast<qsizetype>(field.remembered.size()));
        auto* edit = new QLineEdit(remembered_.value(name).toString(), this);
        edit->setObjectName(name);
        edit->setAccessibleName(withoutAccessKey(field.caption));
        edit->setAccessibleDescription(toQString(field.hint));
        // A text field takes a name; a number field a few digits.
        edit->setMinimumWidth(field.text != nullptr ? 200 : 90);
        auto* unit = new QLabel(toQString(field.unit), this);
        unit->setMinimumWidth(60);
        auto* beside = new QLabel(toQString(field.hint), this);
        beside->setObjectName(name + QStringLiteral("Beside"));
        beside->setForegroundRole(QPalette::PlaceholderText);

        auto* row = new QHBoxLayout;
        row->addWidget(edit, field.text != nullptr ? 3 : 1);
        row->addWidget(unit);
        row->addWidget(beside, 4);
        auto* caption = new QLabel(toQString(field.caption), this);
        caption->setBuddy(edit);
        form->addRow(caption, row);
        fields_.push_back(edit);
        besides_.push_back(beside);
        connect(edit, &QLineEdit::textChanged, this, [this] {
            // A field mended loses its reason at once; until 确定 is pressed, no reason shows.
            if (reasonsShown_) showReasons(ui::readSheetOptions(texts()).reasons);
        });
    }
    remembered_.endGroup();
    layout->addLayout(form);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(toQString(ui::kSheetOptionsOk), QDialogButtonBox::AcceptRole);
    buttons->addButton(toQString(ui::kSheetOptionsCancel), QDialogButtonBox::RejectRole);
    QPushButton* clearButton = buttons->addButton(toQString(ui::kSheetOptionsClear), QDialogButtonBox::ResetRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(clearButton, &QPushButton::clicked, this, [this] { clear(); });
    layout->addWidget(buttons);
    fields_.front()->setFocus();
}

std::vector<std::string> SheetOptionsDialog::texts() const {
    std::vector<std::string> texts;
    for (const QLineEdit* field : fields_) texts.push_back(field->text().toStdString());
    return texts;
}

void SheetOptionsDialog::showReasons(const std::vector<std::string>& reasons) {
    const auto fields = ui::sheetOptionFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const bool bad = !reasons[i].empty();
        QLabel* beside = besides_[i];
        beside->setText(toQString(bad ? reasons[i] : fields[i].hint));
        QPalette palette = beside->palette();
        palette.setColor(QPalette::WindowText, kReasonColour);
        beside->setPalette(palette);
        beside->setForegroundRole(bad ? QPalette::WindowText : QPalette::PlaceholderText);
        fields_[i]->setAccessibleDescription(beside->text());
    }
    reasonsShown_ = true;
}

void SheetOptionsDialog::accept() {
    const std::vector<std::string> typed = texts();
    ui::SheetOptionsReading reading = ui::readSheetOptions(typed);
    showReasons(reading.reasons);
    if (!reading.ok()) {
        for (std::size_t i = 0; i < fields_.size(); ++i)
            if (!reading.reasons[i].empty()) {
                fields_[i]->setFocus();
                fields_[i]->selectAll();
                break;
            }
        return;
    }
    remembered_.beginGroup(QString::fromLatin1(kSettingsGroup));
    for (QLineEdit* field : fields_) remembered_.setValue(field->objectName(), field->text());
    remembered_.endGroup();
    remembered_.sync();
    taken_ = std::move(reading.options);
    QDialog::accept();
}

void SheetOptionsDialog::clear() {
    for (QLineEdit* field : fields_) field->clear();
    remembered_.remove(QString::fromLatin1(kSettingsGroup));
    remembered_.sync();
    showReasons(std::vector<std::string>(fields_.size()));
    reasonsShown_ = false;
    fields_.front()->setFocus();
}

std::optional<ui::SheetOptions> askSheetOptions(QWidget* window, QSettings& remembered) {
    SheetOptionsDialog dialog(remembered, window);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.options();
}

QSettings& programSettings() {
    static QSettings settings(QStringLiteral("Veltrane"), QStringLiteral("Veltrane"));
    return settings;
}

}  // namespace veltrane::qt
