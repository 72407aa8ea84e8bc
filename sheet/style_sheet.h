#pragma once
// The sheet's looks: A4 portrait pages on paper and on screen, CJK-capable fonts, the tables
// and the drawing's strokes and fills.

#include <string_view>

namespace veltrane::sheet {

std::string_view styleSheet();

}  // namespace veltrane::sheet
