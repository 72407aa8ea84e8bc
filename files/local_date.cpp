#include "files/local_date.h"

#include <ctime>

namespace veltrane::files {

std::string todaysLocalDate() {
    const std::time_t now = std::time(nullptr);
    // The one call of the program that reads the clock, made on the thread that writes the
    // sheet: std::localtime's shared buffer is safe here.
    const std::tm* local = std::localtime(&now);
    if (!local) return {};
    char text[16];
    return std::string(text, std::strftime(text, sizeof text, "%Y-%m-%d", local));
}

}  // namespace veltrane::files
