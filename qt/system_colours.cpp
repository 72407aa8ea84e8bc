#include "qt/system_colours.h"

#include <array>
#include <stdexcept>
#include <string>

namespace veltrane::qt {
namespace {

struct SystemColour {
    int index;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

constexpr std::array kSystemColours{
    // The text of an inactive window's title bar. Qt draws no title bars; the text colour of
    // an inactive window is the palette's nearest match, and follows the desktop's theme.
    SystemColour{ui::kColorInactiveCaptionText, QPalette::Inactive, QPalette::WindowText},
};

}  // namespace

QColor resolveColour(ui::OleColor colour, const QPalette& palette) {
    if (!ui::isSystemColour(colour))  // stored as 0x00BBGGRR
        return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
    const int index = ui::systemColourIndex(colour);
    for (const SystemColour& system : kSystemColours)
        if (system.index == index) return palette.color(system.group, system.role);
    throw std::invalid_argument("no palette colour for system colour " + std::to_string(index));
}

}  // namespace veltrane::qt
