#include "qt/application.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QTranslator>
#include <map>
#include <set>
#include <utility>

#include "qt/text.h"
#include "ui/window_description.h"

namespace veltrane::qt {
namespace {

int colourCount(const QImage& image) {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

QIcon programIcon() {
    // The icon holds a black-and-white and a 16-colour picture at 32x32: give the desktop the
    // richer picture of each size.
    std::map<std::pair<int, int>, QImage> richest;
    QImageReader reader(QString::fromLatin1(kIconResource));
    do {
        const QImage image = reader.read();
        if (image.isNull()) continue;
        QImage& kept = richest[{image.width(), image.height()}];
        if (kept.isNull() || colourCount(image) > colourCount(kept)) kept = image;
    } while (reader.jumpToNextImage());
    QIcon icon;
    for (const auto& [size, image] : richest) icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

}  // namespace

void identifyApplication() {
    // The internal name is what the desktop groups the windows by; "Veltrane" captions the
    // program's own message boxes. No display name is set: Qt would append it to the title.
    QApplication::setApplicationName(toQString(ui::kInternalName));
    QApplication::setApplicationVersion(toQString(ui::kVersionText));
    QGuiApplication::setDesktopFileName(QStringLiteral("veltrane"));
    QApplication::setWindowIcon(programIcon());
}

bool installChineseQtTexts() {
    // The application owns the translator, so it lives as long as the texts it serves.
    auto* translator = new QTranslator(QCoreApplication::instance());
    const bool loaded = translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (!loaded || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

}  // namespace veltrane::qt
