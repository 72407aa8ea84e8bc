#include "qt/window_fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QStringList>
#include <cmath>

#include "qt/text.h"

namespace veltrane::qt {
namespace {

QFontDatabase::WritingSystem writingSystemOf(int charset) {
    return charset == ui::kGb2312Charset ? QFontDatabase::SimplifiedChinese : QFontDatabase::Any;
}

QString installedFamily(const QString& face, int charset) {
    // hasFamily also knows a font by its localised name: SimSun answers to 宋体.
    if (QFontDatabase::hasFamily(face)) return face;
    const QStringList candidates = QFontDatabase::families(writingSystemOf(charset));
    // The one the build installs draws Chinese more evenly at small sizes than other fallbacks.
    const QString preferred = QStringLiteral("WenQuanYi Micro Hei");
    if (candidates.contains(preferred)) return preferred;
    return candidates.isEmpty() ? face : candidates.first();
}

}  // namespace

QFont describedFont(const ui::FontDescription& description) {
    QFont font(installedFamily(toQString(description.face), description.charset));
    font.setPixelSize(static_cast<int>(std::lround(description.points * 96.0 / 72.0)));
    font.setWeight(static_cast<QFont::Weight>(description.weight));
    font.setItalic(description.italic);
    font.setUnderline(description.underline);
    font.setStrikeOut(description.strikeout);
    return font;
}

QFont windowFont() {
    QFont font = describedFont(ui::kWindowFont);
    while (font.pixelSize() > 1 && QFontMetricsF(font).lineSpacing() > ui::kWindowFontLineLimit)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

}  // namespace veltrane::qt
