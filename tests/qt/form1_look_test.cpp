// What the window shows when it opens, and after it is enlarged, on the real widgets.
#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>
#include <QTest>
#include <limits>
#include <set>

#include "qt/application.h"
#include "qt/text.h"
#include "tests/qt/form1_fixture.h"
#include "ui/window_description.h"

namespace veltrane::qt::testing {
namespace {

using ui::ControlDescription;
using ui::ControlKind;

constexpr int kPictureBorder = 2;  // the sunken single border of a picture box

int pixelsAt96Dpi(int twips) {
    EXPECT_EQ(twips % ui::kTwipsPerPixelAt96Dpi, 0) << twips << " twips is no whole pixel";
    return twips / ui::kTwipsPerPixelAt96Dpi;
}

QRect expectedRect(const ControlDescription& control) {
    const int inset = control.parent == ui::findControl("Picture1")->number ? kPictureBorder : 0;
    return {inset + pixelsAt96Dpi(control.left), inset + pixelsAt96Dpi(control.top), pixelsAt96Dpi(control.width),
            pixelsAt96Dpi(control.height)};
}

bool drawsChinese(const QFont& font) {
    return QFontDatabase::writingSystems(QFontInfo(font).family()).contains(QFontDatabase::SimplifiedChinese);
}

QString shownText(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
    if (auto* button = qobject_cast<QPushButton*>(widget)) return button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text();
    return {};
}

using Form1Look = Form1Test;

TEST_F(Form1Look, ClientAreaAndEveryControlWhereTheDescriptionPutsThem) {
    const ControlDescription& window = ui::form1Window();
    EXPECT_EQ(form1.size(), QSize(pixelsAt96Dpi(window.width), pixelsAt96Dpi(window.height)));
    for (const ControlDescription& description : ui::form1Description().subspan(1)) {
        QWidget* widget = control(description.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parentWidget()->objectName(), toQString(ui::form1Description()[description.parent].name))
            << description.name;
        EXPECT_EQ(widget->geometry(), expectedRect(description)) << description.name;
    }
    // Picture1 runs 3 and 5 pixels past the client area's right and bottom edges.
    const QRect picture = control("Picture1")->geometry();
    EXPECT_EQ(picture.right() - form1.rect().right(), 3);
    EXPECT_EQ(picture.bottom() - form1.rect().bottom(), 5);
}

TEST_F(Form1Look, CaptionsCharacterForCharacterAndEmptyBoxes) {
    EXPECT_EQ(form1.windowTitle(), toQString(ui::form1Window().caption));
    EXPECT_EQ(form1.windowHandle()->title(), toQString(ui::form1Window().caption));
    for (const ControlDescription& description : ui::form1Description().subspan(1)) {
        // Text boxes and the picture box have no caption: the boxes open empty.
        EXPECT_EQ(shownText(control(description.name)), toQString(description.caption)) << description.name;
    }
    EXPECT_TRUE(qobject_cast<QLabel*>(control("Label11"))->text().endsWith(u' '));
}

TEST_F(Form1Look, FontsDrawChineseAndKeepTwoLinesInALabel) {
    const QFont title = control("Label11")->font();
    EXPECT_TRUE(drawsChinese(title));
    EXPECT_EQ(title.weight(), QFont::Bold);
    EXPECT_EQ(title.pixelSize(), 19);  // 14.25 pt at 96 dpi
    for (const ControlDescription& description : ui::form1Description().subspan(1)) {
        if (description.ownFont) continue;
        const QFont font = control(description.name)->font();
        EXPECT_TRUE(drawsChinese(font)) << description.name << " " << QFontInfo(font).family().toStdString();
        EXPECT_LE(QFontMetricsF(font).lineSpacing(), 12.0) << description.name;
    }
    // Label7's caption breaks into two lines, both whole inside the label.
    auto* label7 = qobject_cast<QLabel*>(control("Label7"));
    const QFontMetrics metrics(label7->font());
    const QRect wrapped =
        metrics.boundingRect(label7->contentsRect(), int(label7->alignment()) | Qt::TextWordWrap, label7->text());
    EXPECT_GT(wrapped.height(), metrics.height());
    EXPECT_LE(wrapped.height(), label7->height());
    EXPECT_TRUE(label7->wordWrap());
}

// A caption that ran past its label would be cut off: every one, broken into lines where it
// must, lies whole inside its label.
TEST_F(Form1Look, EveryCaptionFitsItsLabel) {
    for (const ControlDescription& description : ui::form1Description().subspan(1)) {
        if (description.kind != ControlKind::Label) continue;
        auto* label = qobject_cast<QLabel*>(control(description.name));
        const QRect inside = label->contentsRect();
        const QRect drawn =
            QFontMetrics(label->font()).boundingRect(inside, int(label->alignment()) | Qt::TextWordWrap, label->text());
        EXPECT_TRUE(inside.contains(drawn)) << description.name << ": " << drawn.width() << "x" << drawn.height()
                                            << " in " << inside.width() << "x" << inside.height();
    }
}

TEST_F(Form1Look, LabelsAreOpaqueCentredBoxesButTheTitle) {
    const QImage image = picture();
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    for (const ControlDescription& description : ui::form1Description().subspan(1)) {
        if (description.kind != ControlKind::Label) continue;
        auto* label = qobject_cast<QLabel*>(control(description.name));
        const Qt::Alignment across = description.alignment == ui::Alignment::Centre ? Qt::AlignHCenter : Qt::AlignLeft;
        EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, across) << description.name;
        // The bottom-left corner holds no text: the label's own background hides the photograph.
        const QPoint corner = label->mapTo(&form1, QPoint(0, label->height() - 1));
        EXPECT_EQ(image.pixelColor(corner), buttonFace) << description.name;
    }
}

TEST_F(Form1Look, TextBoxesAreUnlimitedEditableAndNamedByTheirLabels) {
    for (const ControlDescription& description : ui::form1Description()) {
        if (description.kind != ControlKind::TextBox) continue;
        QLineEdit* edit = box(description.name);
        EXPECT_FALSE(edit->isReadOnly()) << description.name;
        EXPECT_TRUE(edit->hasFrame()) << description.name;
        EXPECT_EQ(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft) << description.name;
        EXPECT_EQ(edit->accessibleName(), toQString(ui::labelOf(ui::boxOf(description).value()).caption))
            << description.name;
        const QString longText(40000, u'9');  // past QLineEdit's own default of 32767
        edit->setText(longText);
        EXPECT_EQ(edit->text(), longText) << description.name;
    }
    QLineEdit* text10 = box("Text10");
    text10->clear();
    text10->setFocus();
    QTest::keyClicks(text10, "12.5");
    EXPECT_EQ(text10->text(), "12.5");
    EXPECT_FALSE(command1()->isDefault());
    EXPECT_FALSE(command1()->autoDefault());
}

TEST_F(Form1Look, PhotographUnscaledAtThePictureBoxInnerCorner) {
    QFile asset(VELTRANE_ASSETS_DIR "/dam.jpg");
    QFile resource(QString::fromLatin1(kPhotographResource));
    ASSERT_TRUE(asset.open(QIODevice::ReadOnly));
    ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
    const QByteArray bytes = resource.readAll();
    EXPECT_EQ(bytes, asset.readAll());  // kept whole
    const QImage photo = QImage::fromData(bytes, "JPEG");
    ASSERT_FALSE(photo.isNull());

    const QImage image = picture();
    const QPoint inner = control("Picture1")->mapTo(&form1, control("Picture1")->contentsRect().topLeft());
    EXPECT_EQ(inner, QPoint(kPictureBorder, kPictureBorder));
    EXPECT_EQ(image.pixel(inner), photo.pixel(0, 0));
    const QPoint last(photo.width() - 1, photo.height() - 1);  // still inside the client area
    EXPECT_EQ(image.pixel(inner + last), photo.pixel(last));
    // Right of the photograph the picture box shows its own background.
    EXPECT_EQ(image.pixelColor(inner + QPoint(photo.width(), 0)), QApplication::palette().color(QPalette::Button));
}

TEST_F(Form1Look, EnlargingMovesNothingAndShowsTheBackground) {
    std::vector<QRect> before;
    for (const ControlDescription& description : ui::form1Description().subspan(1))
        before.push_back(control(description.name)->geometry());
    form1.resize(900, 640);
    QApplication::processEvents();
    const QImage image = picture();
    ASSERT_EQ(image.size(), QSize(900, 640));
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    EXPECT_EQ(image.pixelColor(850, 100), buttonFace);  // right of Picture1
    EXPECT_EQ(image.pixelColor(100, 600), buttonFace);  // below it
    EXPECT_EQ(image.pixelColor(899, 639), buttonFace);
    std::size_t i = 0;
    for (const ControlDescription& description : ui::form1Description().subspan(1))
        EXPECT_EQ(control(description.name)->geometry(), before[i++]) << description.name;
}

TEST_F(Form1Look, TitleCaptionInTheInactiveWindowTextColourOthersInButtonText) {
    const QPalette application = QApplication::palette();
    for (const ControlDescription& description : ui::form1Description().subspan(1)) {
        if (description.kind != ControlKind::Label) continue;
        QWidget* label = control(description.name);
        const QColor expected = description.foreColour ? application.color(QPalette::Inactive, QPalette::WindowText)
                                                       : application.color(QPalette::ButtonText);
        EXPECT_EQ(label->palette().color(QPalette::Active, label->foregroundRole()), expected) << description.name;
    }
}

TEST(Application, NamesVersionAndColourIcon) {
    EXPECT_EQ(QApplication::applicationName(), toQString(ui::kInternalName));
    EXPECT_EQ(QApplication::applicationVersion(), "1.00");
    const QIcon icon = QApplication::windowIcon();
    const QList<QSize> sizes = icon.availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    // At 32x32 the 16-colour picture, not its black-and-white sibling.
    const QImage large = icon.pixmap(QSize(32, 32)).toImage();
    std::set<QRgb> colours;
    for (int y = 0; y < large.height(); ++y)
        for (int x = 0; x < large.width(); ++x)
            if (qAlpha(large.pixel(x, y)) == 255) colours.insert(large.pixel(x, y));
    EXPECT_GT(colours.size(), 2u);
}

}  // namespace
}  // namespace veltrane::qt::testing
