#include "tools/icon/icon_picture.h"

namespace icon {
namespace {

// The window's outline as fractions of the icon's side. The right edge stands lower than the
// left one, so the top and bottom edges both fall towards the right: the window is seen from
// its left, a little from above.
constexpr double left_edge = 0.06;
constexpr double right_edge = 0.84;
constexpr double top_at_left = 0.12;
constexpr double fall_across = 0.16;
constexpr double height = 0.62;
constexpr double title_bar = 0.14;
constexpr double menu_band = 0.07;

// Distance below the window's top edge, in fractions of the side, or a negative value when the
// point lies left, right or above the window.
double depth_in_window(double x, double y) {
    if (x < left_edge || x > right_edge) return -1.0;
    double top = top_at_left + fall_across * (x - left_edge) / (right_edge - left_edge);
    return y - top;
}

bool inside(int size, int px, int py) {
    if (px < 0 || py < 0 || px >= size || py >= size) return false;
    double depth = depth_in_window((px + 0.5) / size, (py + 0.5) / size);
    return depth >= 0.0 && depth <= height;
}

bool on_outline(int size, int px, int py) {
    return !inside(size, px - 1, py) || !inside(size, px + 1, py) || !inside(size, px, py - 1) ||
           !inside(size, px, py + 1);
}

}  // namespace

Picture draw_window_picture(int size, bool monochrome) {
    Picture picture;
    picture.size = size;
    picture.ink.assign(static_cast<std::size_t>(size * size), Ink::Black);
    picture.transparent.assign(static_cast<std::size_t>(size * size), true);

    // The window casts its shadow down and to the right; the shadow peeks out only past its
    // lower right corner because the window covers the rest.
    int shadow_offset = size / 16;
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            std::size_t cell = static_cast<std::size_t>(py * size + px);
            if (inside(size, px, py)) {
                picture.transparent[cell] = false;
                double depth = depth_in_window((px + 0.5) / size, (py + 0.5) / size);
                Ink ink = Ink::White;
                if (on_outline(size, px, py))
                    ink = Ink::Black;
                else if (depth < title_bar)
                    ink = monochrome ? Ink::Black : Ink::Cyan;
                else if (depth < title_bar + menu_band)
                    ink = monochrome ? Ink::White : Ink::Silver;
                picture.ink[cell] = ink;
            } else if (inside(size, px - shadow_offset, py - shadow_offset)) {
                picture.transparent[cell] = false;
                picture.ink[cell] = monochrome ? Ink::Black : Ink::Grey;
            }
        }
    }
    return picture;
}

}  // namespace icon
