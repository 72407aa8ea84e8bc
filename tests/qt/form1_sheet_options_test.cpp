// 计算书选项 on the real window: Ctrl+P brings the dialog before the save dialog, its fields
// go into the sheet (whose checks then no longer read 未校核, with the project in its title
// block), a bad value is refused beside its field with the batch's reason, and what was
// typed is there again after a restart until 清空.
#include <QDir>
#include <QFormLayout>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "qt/sheet_options_dialog.h"
#include "qt/text.h"
#include "tests/qt/answering_dialogs.h"
#include "tests/qt/form1_fixture.h"
#include "ui/sheet_options.h"

namespace veltrane::qt::testing {
namespace {

constexpr int kPatience = 20000;  // ms: a loaded build machine is slow

// What an engineer types for the worked example's dam, by the name each field is kept under.
const std::vector<std::pair<QString, QString>> kEveryOption{
    {"project", "某水库大坝"},
    {"label", "正常蓄水位"},
    {"grade", "2"},
    {"operation", "正常"},
    {"Gs", "2.7"},
    {"n", "0.35"},
    {"safetyFactor", "2"},
    {"kLow", "50"},
    {"kHigh", "200"},
    {"frostDepth", "1.2"},
    {"foundationElevation", "100"},
};

// The dialog, once it shows (it has no meta-object of its own for qobject_cast).
SheetOptionsDialog* shownDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = dynamic_cast<SheetOptionsDialog*>(widget); dialog && dialog->isVisible()) return dialog;
    return nullptr;
}

QString hintOf(std::string_view remembered) {
    for (const ui::SheetOptionField& field : ui::sheetOptionFields())
        if (field.remembered == remembered) return toQString(field.hint);
    return {};
}

int notChecked(const QString& sheet) { return static_cast<int>(sheet.count(u"class=\"not-checked\"")); }

class Form1SheetOptions : public Form1Test {
protected:
    void SetUp() override {
        Form1Test::SetUp();
        ASSERT_TRUE(folder.isValid());
        form1.useFileDialogs(dialogs);
        dialogs.remembered = remembered.get();
        dialogs.answer = folder.filePath(QStringLiteral("sheet.html"));
        type(kWorkedExample);
    }

    // Presses Ctrl+P and, once the dialog shows, does `work` with it.
    void withDialog(const std::function<void(SheetOptionsDialog&)>& work) {
        EachTurn worker([&] {
            auto* dialog = shownDialog();
            if (dialog == nullptr) return false;
            work(*dialog);
            return true;
        });
        // After a dialog has closed: without a window manager the window is active again only
        // when it says so itself.
        form1.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form1));
        QTest::keyClick(control("Picture1"), Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(worker.done) << "no 计算书选项 showed";
    }
    static QLineEdit* field(SheetOptionsDialog& dialog, const QString& name) {
        return dialog.findChild<QLineEdit*>(name);
    }
    static QString beside(SheetOptionsDialog& dialog, const QString& name) {
        return dialog.findChild<QLabel*>(name + QStringLiteral("Beside"))->text();
    }
    static QPushButton* button(SheetOptionsDialog& dialog, std::string_view caption) {
        for (QPushButton* b : dialog.findChildren<QPushButton*>())
            if (b->text() == toQString(caption)) return b;
        return nullptr;
    }
    // Chinese comes as an input method commits it; the rest as key clicks.
    static void fill(SheetOptionsDialog& dialog, const std::vector<std::pair<QString, QString>>& texts) {
        for (const auto& [name, text] : texts) {
            QLineEdit* edit = field(dialog, name);
            edit->clear();
            for (const QChar c : text) {
                if (c.unicode() < 0x80) {
                    QTest::keyClicks(edit, QString(c));
                    continue;
                }
                QInputMethodEvent committed;
                committed.setCommitString(QString(c));
                QApplication::sendEvent(edit, &committed);
            }
        }
    }
    bool sheetEnded() {
        return QTest::qWaitFor([&] { return !dialogs.opened.isEmpty(); }, kPatience);
    }
    QString savedSheet() const { return readAll(dialogs.answer); }

    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/veltrane-qt-XXXXXX")};
    QString settingsFile = folder.filePath(QStringLiteral("Veltrane.conf"));
    std::unique_ptr<QSettings> remembered = std::make_unique<QSettings>(settingsFile, QSettings::IniFormat);
    AnsweringDialogs dialogs;
};

TEST_F(Form1SheetOptions, ComesBeforeTheSaveDialogWithEachFieldItsCaptionUnitAndHint) {
    withDialog([&](SheetOptionsDialog& dialog) {
        EXPECT_EQ(dialog.focusWidget(), field(dialog, "project")) << "the dialog opens on its first field";
        EXPECT_EQ(dialog.windowTitle(), u"计算书选项");
        EXPECT_TRUE(dialog.isModal());
        EXPECT_TRUE(dialogs.asked.isEmpty()) << "the save dialog came first";
        auto* form = dialog.findChild<QFormLayout*>();
        ASSERT_NE(form, nullptr);
        const auto fields = ui::sheetOptionFields();
        ASSERT_EQ(form->rowCount(), static_cast<int>(fields.size()));
        QWidget* previous = nullptr;
        for (int row = 0; row < form->rowCount(); ++row) {
            const ui::SheetOptionField& described = fields[static_cast<std::size_t>(row)];
            SCOPED_TRACE(std::string(described.symbol));
            auto* caption = qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::LabelRole)->widget());
            ASSERT_NE(caption, nullptr);
            EXPECT_EQ(caption->text(), toQString(described.caption));
            auto* edit = field(dialog, toQString(described.remembered));
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(caption->buddy(), edit) << "its access key reaches its field";
            EXPECT_EQ(edit->text(), "");
            EXPECT_FALSE(edit->accessibleName().isEmpty());
            EXPECT_FALSE(edit->accessibleName().contains(u'&'));
            EXPECT_EQ(beside(dialog, edit->objectName()), toQString(described.hint));
            if (!described.unit.empty()) {
                bool unitShown = false;
                for (QLabel* label : dialog.findChildren<QLabel*>())
                    unitShown |= label->text() == toQString(described.unit);
                EXPECT_TRUE(unitShown);
            }
            if (previous) {
                previous->setFocus();
                QTest::keyClick(previous, Qt::Key_Tab);
                EXPECT_EQ(dialog.focusWidget(), edit) << "Tab follows the rows";
            }
            previous = edit;
        }
        button(dialog, ui::kSheetOptionsCancel)->click();
    });
    EXPECT_TRUE(dialogs.asked.isEmpty()) << "取消 ends the command";
    EXPECT_TRUE(QDir(folder.path()).entryList({"*.html"}).isEmpty());
}

TEST_F(Form1SheetOptions, WhatWasFilledInTakesTheSheetsChecksAndTheProjectIntoTheTitleBlock) {
    // Without options: checks that read 未校核, as before.
    withDialog([&](SheetOptionsDialog& dialog) { button(dialog, ui::kSheetOptionsOk)->click(); });
    ASSERT_TRUE(sheetEnded());
    const QString bare = savedSheet();
    EXPECT_GT(notChecked(bare), 0) << "the worked example without options";
    EXPECT_TRUE(bare.contains(u"工况 1"));

    dialogs.opened.clear();
    withDialog([&](SheetOptionsDialog& dialog) {
        fill(dialog, kEveryOption);
        QTest::keyClick(field(dialog, "grade"), Qt::Key_Return);  // 确定 is the default button
    });
    ASSERT_TRUE(sheetEnded());
    const QString sheet = savedSheet();
    EXPECT_EQ(notChecked(sheet), 0) << "still 未校核 with every option given";
    EXPECT_TRUE(sheet.contains(u"某水库大坝"));
    EXPECT_TRUE(sheet.contains(u"正常蓄水位"));
    EXPECT_TRUE(sheet.contains(u"100631.7736")) << "the ten boxes are the case";
}

TEST_F(Form1SheetOptions, ABadValueIsSaidBesideItsFieldAndNothingIsWrittenUntilItIsMended) {
    withDialog([&](SheetOptionsDialog& dialog) {
        fill(dialog, {{"grade", "6"}, {"n", "0,35"}, {"kLow", "300"}, {"kHigh", "200"}});
        button(dialog, ui::kSheetOptionsOk)->click();
        EXPECT_TRUE(dialog.isVisible()) << "taken with bad values";
        EXPECT_EQ(beside(dialog, "grade"), u"应为 1～5 的整数");
        EXPECT_EQ(beside(dialog, "n"), u"不是数字");
        EXPECT_EQ(beside(dialog, "kHigh"), u"k下限 大于 k上限");
        EXPECT_EQ(beside(dialog, "Gs"), hintOf("Gs")) << "a good field keeps its hint";
        EXPECT_EQ(field(dialog, "grade")->accessibleDescription(), u"应为 1～5 的整数");
        EXPECT_EQ(dialog.focusWidget(), field(dialog, "grade")) << "the first bad field takes the focus";
        EXPECT_TRUE(dialogs.asked.isEmpty());

        // Mended or cleared, each reason goes as it is typed.
        fill(dialog, {{"grade", "2"}, {"n", "0.35"}});
        field(dialog, "kLow")->clear();
        EXPECT_EQ(beside(dialog, "grade"), hintOf("grade"));
        EXPECT_EQ(beside(dialog, "kHigh"), hintOf("kHigh"));
        button(dialog, ui::kSheetOptionsOk)->click();
        EXPECT_FALSE(dialog.isVisible());
    });
    ASSERT_TRUE(sheetEnded());
    EXPECT_EQ(dialogs.asked, QStringList{QStringLiteral("保存计算书")});
}

TEST_F(Form1SheetOptions, WhatWasTypedIsThereAfterARestartUntil清空) {
    dialogs.answer.clear();  // no sheet: the save dialog is cancelled
    withDialog([&](SheetOptionsDialog& dialog) {
        fill(dialog, kEveryOption);
        button(dialog, ui::kSheetOptionsOk)->click();
    });
    // What a program started again reads: the settings as written to disk.
    remembered = std::make_unique<QSettings>(settingsFile, QSettings::IniFormat);
    dialogs.remembered = remembered.get();
    withDialog([&](SheetOptionsDialog& dialog) {
        for (const auto& [name, text] : kEveryOption)
            EXPECT_EQ(field(dialog, name)->text(), text) << name.toStdString();
        button(dialog, ui::kSheetOptionsClear)->click();
        for (const auto& [name, text] : kEveryOption) EXPECT_EQ(field(dialog, name)->text(), "") << name.toStdString();
        EXPECT_TRUE(dialog.isVisible());
        button(dialog, ui::kSheetOptionsCancel)->click();
    });
    remembered = std::make_unique<QSettings>(settingsFile, QSettings::IniFormat);
    dialogs.remembered = remembered.get();
    EXPECT_TRUE(remembered->childGroups().isEmpty()) << "清空 forgets what was kept";
    withDialog([&](SheetOptionsDialog& dialog) {
        EXPECT_EQ(field(dialog, "project")->text(), "");
        // 取消 keeps nothing of what was typed.
        fill(dialog, {{"project", "另一工程"}});
        button(dialog, ui::kSheetOptionsCancel)->click();
    });
    EXPECT_EQ(QSettings(settingsFile, QSettings::IniFormat).value("sheetOptions/project").toString(), "");
}

}  // namespace
}  // namespace veltrane::qt::testing
