#pragma once

#include "tools/photo/renderer.h"

#include <string>

namespace photo {

// Stores the image as a baseline JPEG in a JFIF file: luminance at full resolution, colour at
// half resolution both ways, standard Huffman tables, so that any decoder reads it.
// Returns false when the file cannot be opened.
bool write_jpeg(const Image& image, const std::string& path, int quality);

}  // namespace photo
