#pragma once
// What each platform does for code page 936: gbk_posix.cpp, gbk_windows.cpp, gbk_web.cpp.

#include <optional>
#include <string>
#include <string_view>

namespace veltrane::files {

// The GBK text in UTF-8; none unless every character of it converts.
std::optional<std::string> utf8FromWholeGbk(std::string_view gbk);

}  // namespace veltrane::files
