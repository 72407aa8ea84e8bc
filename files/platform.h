#pragma once
// The few calls that differ between the systems for plain files and standard streams:
// platform_posix.cpp, platform_windows.cpp.

#include <cstdio>
#include <filesystem>

namespace veltrane::files {

std::FILE* openForReading(const std::filesystem::path& path);

}  // namespace veltrane::files
