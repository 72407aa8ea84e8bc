#pragma once
// Temporary files that must not outlive a run cut short. While a RemovalOnInterrupt lives,
// the file it names is removed when the program is stopped from outside: Ctrl+C, a closing
// terminal or console, SIGTERM, a broken pipe, a file-size limit. After removing, the program
// ends as the signal would have ended it. Nothing can react to SIGKILL or a power cut: where
// the platform allows, the files are made so that they vanish with the process instead.

#include <filesystem>

namespace veltrane::batch {

class RemovalOnInterrupt {
public:
    // Raises RunError when too many files are being written at once.
    explicit RemovalOnInterrupt(const std::filesystem::path& file);
    ~RemovalOnInterrupt();  // the file is left alone from then on
    RemovalOnInterrupt(const RemovalOnInterrupt&) = delete;
    RemovalOnInterrupt& operator=(const RemovalOnInterrupt&) = delete;

private:
    int slot_;
};

}  // namespace veltrane::batch
