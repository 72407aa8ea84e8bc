#pragma once
// The fonts of Form1 at a given resolution: the window font that all controls but the title
// use, and any font a control describes for itself.
//
// Both name 宋体. Where that face is not installed, the system's font mapper may choose a
// Chinese font without Latin letters (Wine does), and "H1" or "10^(-8)" would show as boxes;
// there the first installed font of the same character set that draws every caption of the
// window takes its place.

#include <string_view>

#include "ui/window_description.h"
#include "win32/gdi_objects.h"

namespace veltrane::win32 {

UniqueFont createWindowFont(int dpi);

// Whether the font has a glyph for every one of the characters.
bool drawsEvery(HFONT font, std::wstring_view characters);
UniqueFont createDescribedFont(const ui::FontDescription& description, int dpi);

}  // namespace veltrane::win32
