#pragma once

#include "tools/icon/icon_picture.h"

#include <cstdint>
#include <vector>

namespace icon {

// One image of the icon file: the picture and the colour depth it is stored at (1 or 4 bits).
struct IconImage {
    Picture picture;
    int bits_per_pixel = 0;
};

// The complete .ico file: directory, then each image as an uncompressed bitmap with its mask.
std::vector<std::uint8_t> encode_ico(const std::vector<IconImage>& images);

}  // namespace icon
