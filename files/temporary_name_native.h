#pragma once
// What each platform does for TemporaryName: temporary_name_posix.cpp, temporary_name_windows.cpp.

#include <filesystem>

namespace veltrane::files {

using NativeChar = std::filesystem::path::value_type;

// Callable from a signal handler or the console's control thread.
void removeFile(const NativeChar* name);
// Has removeAll run before the program is stopped from outside, once.
void onStop(void (*removeAll)());

}  // namespace veltrane::files
