#pragma once
// What the window's commands ask of the desktop: what the sheet should say beyond the ten
// boxes (计算书选项), where to save, which table to open, and opening a finished file with the
// desktop's own program. Behind this small interface so that
// a test can answer in place of the engineer.

#include <QFileDialog>
#include <QString>
#include <optional>

#include "ui/sheet_options.h"

class QWidget;

namespace veltrane::qt {

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // 计算书选项 over the window: nothing when the engineer cancels.
    virtual std::optional<ui::SheetOptions> askSheetOptions(QWidget* window) = 0;
    // Where to save, suggested first; the replace question is part of the asking. Empty when
    // the engineer cancels.
    virtual QString askWhereToSave(QWidget* window, const QString& title, const QString& suggested,
                                   const QString& filter) = 0;
    // Which file to open, starting in folder. Empty when the engineer cancels.
    virtual QString askWhichFile(QWidget* window, const QString& title, const QString& folder,
                                 const QString& filter) = 0;
    // The desktop's default program for the file's kind opens it; a folder opens in the file
    // manager. False when the desktop has no way to open it.
    virtual bool openWithDesktop(const QString& file) = 0;
};

// The platform's own dialogs (or, with nativeDialogs false, Qt's), in Chinese once Qt's
// Chinese texts are installed.
class DesktopFileDialogs : public FileDialogs {
public:
    explicit DesktopFileDialogs(bool nativeDialogs = true) : nativeDialogs_(nativeDialogs) {}
    std::optional<ui::SheetOptions> askSheetOptions(QWidget* window) override;
    QString askWhereToSave(QWidget* window, const QString& title, const QString& suggested,
                           const QString& filter) override;
    QString askWhichFile(QWidget* window, const QString& title, const QString& folder, const QString& filter) override;
    bool openWithDesktop(const QString& file) override;

private:
    QFileDialog::Options options() const;
    bool nativeDialogs_;
};

}  // namespace veltrane::qt
