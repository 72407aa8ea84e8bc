#pragma once

#include <cstdint>
#include <vector>

// Renders the dam and its valley as a camera would record them: 8-bit RGB, top row first.
namespace photo {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

// samples_per_side: anti-aliasing samples along each side of a pixel.
Image render_dam_photograph(int width, int height, int samples_per_side);

}  // namespace photo
