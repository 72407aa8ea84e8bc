#include "qt/file_dialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

namespace veltrane::qt {

QString DesktopFileDialogs::askWhereToSave(QWidget* window, const QString& title, const QString& suggested,
                                           const QString& filter) {
    // The dialog asks before it replaces a file (QFileDialog's default).
    const QFileDialog::Options options = nativeDialogs_ ? QFileDialog::Options() : QFileDialog::DontUseNativeDialog;
    return QFileDialog::getSaveFileName(window, title, suggested, filter, nullptr, options);
}

void DesktopFileDialogs::openWithDesktop(const QString& file) { QDesktopServices::openUrl(QUrl::fromLocalFile(file)); }

}  // namespace veltrane::qt
