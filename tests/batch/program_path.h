#pragma once
// Where the tests that start veltrane-batch as a process of its own find it.

#include <filesystem>

#ifdef _WIN32
#include <windows.h>
#endif

namespace veltrane::batch::testing {

#ifdef _WIN32
// Found from the test's own executable, wherever Wine or Windows sees the build folder.
inline std::filesystem::path programPath() {
    wchar_t own[MAX_PATH];
    GetModuleFileNameW(nullptr, own, MAX_PATH);
    return (std::filesystem::path(own).parent_path() / VELTRANE_BATCH_PROGRAM).lexically_normal();
}
#else
inline std::filesystem::path programPath() { return VELTRANE_BATCH_PROGRAM; }
#endif

}  // namespace veltrane::batch::testing
