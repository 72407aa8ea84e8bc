#pragma once
// Picture1: a picture box with a sunken 2-pixel border that shows its picture unscaled at the
// top-left of its inner area, on the button-face colour where the picture does not reach.
// It holds the window's other controls, placed from that inner area, and takes the focus.

#include <QFrame>
#include <QPixmap>

namespace veltrane::qt {

class PictureBox final : public QFrame {
public:
    PictureBox(QPixmap picture, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};

// The photograph from the program's resources, decoded now; null if it is missing.
QPixmap decodePhotograph();

}  // namespace veltrane::qt
