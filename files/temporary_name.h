#pragma once
// The name of a temporary file this program made, which must not outlive the run: the file is
// removed when its TemporaryName goes out of scope without keep(), and also when the program is
// stopped from outside: Ctrl+C, a closing terminal or console, SIGTERM, a broken pipe, a
// file-size limit. After removing it the program ends as the signal would have ended it.
// Nothing can react to SIGKILL or a power cut: where the platform allows, temporary files are
// made so that they vanish with the process instead.

#include <filesystem>

namespace veltrane::files {

class TemporaryName {
public:
    // For a file just created. When it cannot be registered (too many at once) the file is
    // removed at once and registered() is false; when memory runs out, before bad_alloc goes on.
    explicit TemporaryName(std::filesystem::path file);
    ~TemporaryName();
    TemporaryName(const TemporaryName&) = delete;
    TemporaryName& operator=(const TemporaryName&) = delete;

    bool registered() const { return slot_ != kNoSlot; }
    const std::filesystem::path& path() const { return path_; }
    // The file was renamed into place: neither removed now nor when the program is stopped.
    void keep();

private:
    static constexpr int kNoSlot = -1;
    std::filesystem::path path_;
    int slot_ = kNoSlot;  // also once kept
};

}  // namespace veltrane::files
