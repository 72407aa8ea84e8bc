// Windows: a file in the TEMP folder, opened so that the system deletes it when it is closed,
// by the program or by the end of the process.

#include <windows.h>

#include <algorithm>
#include <string>

#include "files/scratch_file.h"

namespace veltrane::files {

struct ScratchFile::Native {
    HANDLE file = INVALID_HANDLE_VALUE;
    ~Native() {
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    }
};

namespace {

FileError failed(DWORD error) {
    return {
        FileFailure::scratchFailed, {}, error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL ? "磁盘已满" : ""};
}

}  // namespace

Result<ScratchFile> ScratchFile::create() {
    wchar_t folder[MAX_PATH + 1];
    wchar_t name[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH) return failed(GetLastError());
    // GetTempFileName makes the file under a name of its own; it is opened again to be deleted on closing.
    if (GetTempFileNameW(folder, L"vel", 0, name) == 0) return failed(GetLastError());
    auto native = std::make_unique<Native>();
    native->file = CreateFileW(name, GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, TRUNCATE_EXISTING,
                               FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (native->file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        DeleteFileW(name);
        return failed(error);
    }
    return ScratchFile(std::move(native));
}

ScratchFile::ScratchFile(std::unique_ptr<Native> native) : native_(std::move(native)) {}
ScratchFile::ScratchFile(ScratchFile&&) noexcept = default;
ScratchFile::~ScratchFile() = default;

Status ScratchFile::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), DWORD{1} << 30));
        DWORD written = 0;
        if (!WriteFile(native_->file, bytes.data(), piece, &written, nullptr)) return failed(GetLastError());
        bytes.remove_prefix(written);
    }
    return {};
}

Status ScratchFile::rewind() {
    if (SetFilePointer(native_->file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
        return failed(GetLastError());
    return {};
}

Result<std::size_t> ScratchFile::read(char* data, std::size_t size) {
    DWORD got = 0;
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(size, DWORD{1} << 30));
    if (!ReadFile(native_->file, data, piece, &got, nullptr)) return failed(GetLastError());
    return static_cast<std::size_t>(got);
}

}  // namespace veltrane::files
