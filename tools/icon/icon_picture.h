#pragma once

#include <cstdint>
#include <vector>

// The program's icon picture at one size: a white window seen at an angle, with a cyan title
// bar, drawn on a transparent ground. Colour indices are those of the 16-colour palette.
namespace icon {

enum class Ink : std::uint8_t {
    Black = 0,
    Silver = 7,
    Grey = 8,
    Cyan = 14,
    White = 15,
};

struct Picture {
    int size = 0;
    std::vector<Ink> ink;           // row-major, top row first
    std::vector<bool> transparent;  // same layout: true where the desktop shows through

    Ink at(int x, int y) const { return ink[static_cast<std::size_t>(y * size + x)]; }
    bool clear(int x, int y) const { return transparent[static_cast<std::size_t>(y * size + x)]; }
};

// monochrome: only black and white, for the 2-colour image.
Picture draw_window_picture(int size, bool monochrome);

}  // namespace icon
