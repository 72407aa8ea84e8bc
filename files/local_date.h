#pragma once
// Today's date on the machine's own clock and time zone, as a calculation sheet is dated.

#include <string>

namespace veltrane::files {

// "2026-12-13"; empty if the system gives no local time.
std::string todaysLocalDate();

}  // namespace veltrane::files
