#pragma once
// The sheet's looks: A4 portrait pages on paper and on screen, CJK-capable fonts, the tables
// and the drawing's strokes and fills.

#include <string_view>

namespace veltrane::sheet {

std::string_view styleSheet();
// What only a sheet with a finite-element check draws: the flow net. Added to the styles of
// such a sheet alone, so that a sheet without one stays as it was.
std::string_view femStyleSheet();

}  // namespace veltrane::sheet
