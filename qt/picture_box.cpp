#include "qt/picture_box.h"

#include <QFile>
#include <QImage>
#include <QPainter>

#include "qt/application.h"

namespace veltrane::qt {

PictureBox::PictureBox(QPixmap picture, QWidget* parent) : QFrame(parent), picture_(std::move(picture)) {
    // WinPanel is the 2-pixel sunken edge of a Windows client area, whatever the style.
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // One image pixel to one device-independent pixel: on a denser screen the photograph
    // grows with the rest of the layout.
    painter.save();
    painter.setClipRect(contentsRect());
    painter.drawPixmap(contentsRect().topLeft(), picture_);
    painter.restore();
    drawFrame(&painter);
}

QPixmap decodePhotograph() {
    QFile file(QString::fromLatin1(kPhotographResource));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QPixmap::fromImage(QImage::fromData(file.readAll(), "JPEG"));
}

}  // namespace veltrane::qt
