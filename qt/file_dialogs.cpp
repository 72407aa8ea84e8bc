#include "qt/file_dialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

#include "qt/sheet_options_dialog.h"

namespace veltrane::qt {

std::optional<ui::SheetOptions> DesktopFileDialogs::askSheetOptions(QWidget* window) {
    return qt::askSheetOptions(window, programSettings());
}

QString DesktopFileDialogs::askWhereToSave(QWidget* window, const QString& title, const QString& suggested,
                                           const QString& filter) {
    // The dialog asks before it replaces a file (QFileDialog's default).
    return QFileDialog::getSaveFileName(window, title, suggested, filter, nullptr, options());
}

QString DesktopFileDialogs::askWhichFile(QWidget* window, const QString& title, const QString& folder,
                                         const QString& filter) {
    return QFileDialog::getOpenFileName(window, title, folder, filter, nullptr, options());
}

QFileDialog::Options DesktopFileDialogs::options() const {
    return nativeDialogs_ ? QFileDialog::Options() : QFileDialog::DontUseNativeDialog;
}

bool DesktopFileDialogs::openWithDesktop(const QString& file) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

}  // namespace veltrane::qt
