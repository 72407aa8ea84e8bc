#pragma once
// The window's fonts. Sizes are set in pixels at 96 dpi (points x 96 / 72), so that they grow
// with the twips layout on denser screens instead of following a separate font DPI.

#include <QFont>

#include "ui/window_description.h"

namespace veltrane::qt {

// The face of the description if it is installed, otherwise an installed font for its
// character set; size, weight and style as described.
QFont describedFont(const ui::FontDescription& description);

// The font of every control without one of its own: 宋体 9 pt, made smaller where the face
// that stands in for it has lines taller than ui::kWindowFontLineLimit pixels.
QFont windowFont();

}  // namespace veltrane::qt
