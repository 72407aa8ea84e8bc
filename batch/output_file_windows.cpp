// Windows: the temporary file is created exclusively under a random name beside the target and
// marked at once for deletion, so that the system removes it when the process ends in any way
// (Ctrl+C, the console closing, Task Manager). At the end the mark is taken off and ReplaceFile
// puts it in place of the target, which keeps the target's attributes and access rights.

#define _CRT_RAND_S  // rand_s: random numbers from the system, for names nobody can guess
#include <stdlib.h>

#include <windows.h>

#include <optional>
#include <utility>

#include "batch/files.h"
#include "batch/output_file_native.h"
#include "batch/run_error.h"
#include "batch/temporary_name.h"

namespace veltrane::batch {
namespace {

namespace fs = std::filesystem;

constexpr int kNameAttempts = 100;

std::string_view reasonFor(DWORD error) {
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "磁盘已满";
    case ERROR_ACCESS_DENIED:
        return "没有权限";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return "文件正被别的程序使用";
    case ERROR_WRITE_PROTECT:
        return "磁盘有写保护";
    case ERROR_PATH_NOT_FOUND:
        return "目录不存在";
    case ERROR_FILENAME_EXCED_RANGE:
        return "名字太长";
    case ERROR_NO_DATA:
    case ERROR_BROKEN_PIPE:
        return "读的一方已经关闭";
    default:
        return "";
    }
}

void writeAll(HANDLE file, std::string_view bytes, const std::string& name) {
    while (!bytes.empty()) {
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), DWORD{1} << 30));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), piece, &written, nullptr))
            throw RunError(writeFailure(name, reasonFor(GetLastError())));
        bytes.remove_prefix(written);
    }
}

// An open file, closed when it goes out of scope.
class Handle {
public:
    Handle() = default;
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    void reset(HANDLE handle) {
        close();
        handle_ = handle;
    }
    HANDLE get() const { return handle_; }
    bool isOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    void close() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE));
    }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

bool markForDeletion(HANDLE file, bool deleteIt) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = deleteIt;
    return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

std::wstring randomFileName() {
    constexpr std::wstring_view kAlphabet = L"abcdefghijklmnopqrstuvwxyz0123456789";
    std::wstring name = L"veltrane-";
    for (int i = 0; i < 12; ++i) {
        unsigned int random = 0;
        if (rand_s(&random) != 0) throw RunError("无法取得随机数来命名临时文件");
        name += kAlphabet[random % kAlphabet.size()];
    }
    return name + L".tmp";
}

// A device or a pipe (NUL, CON, \\.\pipe\...): the bytes go straight in.
class StraightOutput : public OutputFile::Native {
public:
    StraightOutput(const fs::path& path, const std::string& name) : name_(name) {
        file_.reset(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file_.isOpen()) {
            const std::string_view reason = reasonFor(GetLastError());
            throw RunError(withReason("无法打开输出文件 " + name, reason));
        }
    }
    void write(std::string_view bytes) override { writeAll(file_.get(), bytes, name_); }
    void finish() override {}
    void commit() override { file_.close(); }

private:
    std::string name_;
    Handle file_;
};

class ReplacingOutput : public OutputFile::Native {
public:
    ReplacingOutput(const std::string& name, fs::path target, bool exists)
        : name_(name), target_(std::move(target)), exists_(exists) {
        for (int attempt = 0; attempt < kNameAttempts && !file_.isOpen(); ++attempt) {
            fs::path candidate = target_.parent_path() / randomFileName();
            // No sharing: nobody else opens it while it is written. CREATE_NEW never opens
            // or follows what someone else put under that name.
            file_.reset(CreateFileW(candidate.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
            if (file_.isOpen()) {
                markForDeletion(file_.get(), true);
                temporary_.emplace(std::move(candidate));  // for Ctrl+C, should the mark not be honoured
            } else if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) {
                const std::string_view reason = reasonFor(GetLastError());
                throw RunError(withReason("无法在输出文件 " + name + " 所在的目录中写文件", reason));
            }
        }
        if (!file_.isOpen()) throw RunError("无法在输出文件 " + name + " 所在的目录中写文件");
    }

    void write(std::string_view bytes) override { writeAll(file_.get(), bytes, name_); }

    void finish() override {
        if (!FlushFileBuffers(file_.get())) throw RunError(writeFailure(name_, reasonFor(GetLastError())));
    }

    void commit() override {
        if (!markForDeletion(file_.get(), false)) throw RunError(cannotPlace(GetLastError()));
        file_.close();
        const fs::path& temporary = temporary_->path();
        const bool placed =
            exists_
                ? ReplaceFileW(target_.c_str(), temporary.c_str(), nullptr,
                               REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr, nullptr)
                : MoveFileExW(temporary.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
        if (!placed) throw RunError(cannotPlace(GetLastError()));
        temporary_->keep();
    }

private:
    std::string cannotPlace(DWORD error) const {
        return withReason("无法把结果放到输出文件 " + name_ + " 的位置", reasonFor(error));
    }

    std::string name_;
    fs::path target_;
    bool exists_;
    // Declared before the handle, so that the file is closed (and, while marked, deleted by
    // the system) before its name is removed.
    std::optional<TemporaryName> temporary_;
    Handle file_;
};

// The file a symbolic link leads to, as the system resolves it; the path itself otherwise.
fs::path finalPath(HANDLE file, const fs::path& path) {
    std::wstring final(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()),
                                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) return path;
        if (length < final.size()) {
            final.resize(length);
            return final;
        }
        final.resize(length);
    }
}

}  // namespace

std::unique_ptr<OutputFile::Native> openOutput(const std::string& name, OutputFile::Temporary) {
    const fs::path path = pathFromUtf8(name);
    // Opened only to ask what it is: no access, everyone else may go on using it.
    Handle probe;
    probe.reset(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!probe.isOpen()) return std::make_unique<ReplacingOutput>(name, path, false);
    const DWORD type = GetFileType(probe.get());
    if (type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE) return std::make_unique<StraightOutput>(path, name);
    BY_HANDLE_FILE_INFORMATION information{};
    if (GetFileInformationByHandle(probe.get(), &information) &&
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        throw RunError("输出文件 " + name + " 是一个目录");
    fs::path target = finalPath(probe.get(), path);
    probe.close();
    return std::make_unique<ReplacingOutput>(name, std::move(target), true);
}

// Windows names a program's standard output only as CON, a device that is written straight into.
bool namesStandardOutput(const std::string&) { return false; }

}  // namespace veltrane::batch
