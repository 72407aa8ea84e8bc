#pragma once
// 计算书选项 on Linux: a dialog over the window with a form of the fields of
// ui::sheetOptionFields(), each with its unit and, beside it, its hint, or once 确定 has found
// it bad, the reason in its place. Nothing is taken while a reason stands; 确定 then keeps
// what was typed for the next time, 取消 keeps nothing, 清空 empties every field and forgets
// what was kept. Each field's objectName is the name it is remembered under.

#include <QDialog>
#include <QSettings>
#include <optional>
#include <vector>

#include "ui/sheet_options.h"

class QLabel;
class QLineEdit;

namespace veltrane::qt {

class SheetOptionsDialog final : public QDialog {
public:
    // remembered: where what was typed is kept between runs, under the group kSettingsGroup.
    SheetOptionsDialog(QSettings& remembered, QWidget* parent);

    // After 确定: what the fields said.
    const ui::SheetOptions& options() const { return taken_; }

    void accept() override;

    static constexpr const char* kSettingsGroup = "sheetOptions";

private:
    std::vector<std::string> texts() const;
    // Each field's hint, or its reason where it has one.
    void showReasons(const std::vector<std::string>& reasons);
    void clear();

    QSettings& remembered_;
    std::vector<QLineEdit*> fields_;
    std::vector<QLabel*> besides_;
    bool reasonsShown_ = false;
    ui::SheetOptions taken_;
};

// The dialog over window, run modal: what it said after 确定, nothing after 取消.
std::optional<ui::SheetOptions> askSheetOptions(QWidget* window, QSettings& remembered);

// Where the program keeps what was typed: the user's settings of "Veltrane".
QSettings& programSettings();

}  // namespace veltrane::qt
