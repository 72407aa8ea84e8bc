#pragma once
// A colour setting of the window description as a colour of this desktop's palette.

#include <QColor>
#include <QPalette>

#include "ui/window_description.h"

namespace veltrane::qt {

// RGB values as they are; system colours by the palette entry that plays the same part.
// Throws std::invalid_argument for a system colour the window does not use.
QColor resolveColour(ui::OleColor colour, const QPalette& palette);

}  // namespace veltrane::qt
