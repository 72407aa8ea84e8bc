// Windows: the temporary file is created exclusively under a random name beside the target and
// marked at once for deletion, so that the system removes it when the process ends in any way
// (Ctrl+C, the console closing, Task Manager). At the end the mark is taken off and ReplaceFile
// puts it in place of the target, which keeps the target's attributes and access rights.

#define _CRT_RAND_S  // rand_s: random numbers from the system, for names nobody can guess
#include <stdlib.h>

#include <windows.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "files/file_identity.h"
#include "files/output_file_native.h"
#include "files/replace_file_windows.h"
#include "files/streams.h"
#include "files/temporary_name.h"
#include "files/wide_text.h"

namespace veltrane::files {
namespace {

namespace fs = std::filesystem;

constexpr int kNameAttempts = 100;

ReplaceFileCall replaceFile = ReplaceFileW;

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
    case ERROR_UNABLE_TO_REMOVE_REPLACED:
        return "原来的文件删不掉";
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

Status writeAll(HANDLE file, std::string_view bytes, const std::string& name) {
    while (!bytes.empty()) {
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), DWORD{1} << 30));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), piece, &written, nullptr))
            return FileError{FileFailure::outputWriteFailed, name, reasonFor(GetLastError())};
        bytes.remove_prefix(written);
    }
    return {};
}

// An open file, closed when it goes out of scope.
class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE handle) : handle_(handle) {}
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

// None when the system gives no random numbers.
std::optional<std::wstring> randomFileName() {
    constexpr std::wstring_view kAlphabet = L"abcdefghijklmnopqrstuvwxyz0123456789";
    std::wstring name = L"veltrane-";
    for (int i = 0; i < 12; ++i) {
        unsigned int random = 0;
        if (rand_s(&random) != 0) return std::nullopt;
        name += kAlphabet[random % kAlphabet.size()];
    }
    return name + L".tmp";
}

// Opened only to ask what it is: no access, everyone else may go on using it.
HANDLE openToAsk(const fs::path& path) {
    return CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// A device or a pipe (NUL, CON, \\.\pipe\...): the bytes go straight in.
class StraightOutput : public OutputFile::Native {
public:
    StraightOutput(const std::string& name, HANDLE file) : name_(name), file_(file) {}
    Status write(std::string_view bytes) override { return writeAll(file_.get(), bytes, name_); }
    Status finish() override { return {}; }
    Status commit() override {
        file_.close();
        return {};
    }

private:
    std::string name_;
    Handle file_;
};

Result<std::unique_ptr<OutputFile::Native>> openStraight(const fs::path& path, const std::string& name) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FileError{FileFailure::outputCannotOpen, name, reasonFor(GetLastError())};
    return std::unique_ptr<OutputFile::Native>(std::make_unique<StraightOutput>(name, file));
}

class ReplacingOutput : public OutputFile::Native {
public:
    ReplacingOutput(const std::string& name, fs::path target, bool exists)
        : name_(name), target_(std::move(target)), exists_(exists) {}

    Status create() {
        for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
            const std::optional<std::wstring> random = randomFileName();
            if (!random) return FileError{FileFailure::noRandomName, name_, {}};
            fs::path candidate = target_.parent_path() / *random;
            // No sharing: nobody else opens it while it is written. CREATE_NEW never opens
            // or follows what someone else put under that name.
            file_.reset(CreateFileW(candidate.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
            if (file_.isOpen()) {
                markForDeletion(file_.get(), true);
                temporary_.emplace(std::move(candidate));  // for Ctrl+C, should the mark not be honoured
                if (!temporary_->registered()) return FileError{FileFailure::tooManyTemporaries, name_, {}};
                return {};
            }
            if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
                return FileError{FileFailure::outputCannotCreateBeside, name_, reasonFor(GetLastError())};
        }
        return FileError{FileFailure::outputCannotCreateBeside, name_, {}};
    }

    Status write(std::string_view bytes) override { return writeAll(file_.get(), bytes, name_); }

    Status finish() override {
        if (!FlushFileBuffers(file_.get()))
            return FileError{FileFailure::outputWriteFailed, name_, reasonFor(GetLastError())};
        return targetCanBeReplaced();
    }

    Status commit() override {
        if (!markForDeletion(file_.get(), false)) return cannotPlace(GetLastError());
        file_.close();
        if (!exists_) {
            if (!moveIntoPlace()) return cannotPlace(GetLastError());
        } else if (!replaceFile(target_.c_str(), temporary_->path().c_str(), nullptr,
                                REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr, nullptr)) {
            const DWORD error = GetLastError();
            // Nothing moved: the target keeps its old contents, the temporary goes.
            if (error != ERROR_UNABLE_TO_MOVE_REPLACEMENT && error != ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 &&
                error != ERROR_FILE_NOT_FOUND)
                return cannotPlace(error);
            // The old file is gone (deleted meanwhile, or by the system half way), or moved aside
            // under a name of the system's, and the result is all that is left of the two: it
            // takes the free name, or stays where it is.
            if (!moveIntoPlace()) return keptAside(GetLastError());
        }
        temporary_->keep();
        return {};
    }

private:
    bool moveIntoPlace() const {
        return MoveFileExW(temporary_->path().c_str(), target_.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    }

    FileError cannotPlace(DWORD error) const { return {FileFailure::outputCannotPlace, name_, reasonFor(error)}; }

    FileError keptAside(DWORD error) {
        temporary_->keep();
        return {FileFailure::outputCannotPlace, name_, reasonFor(error),
                narrow(temporary_->path().filename().native())};
    }

    // A spreadsheet holds the table it shows open and lets nobody delete it, and then no result
    // can take its place. Asked before any result of the run is placed, so that the other one
    // is not replaced alone.
    Status targetCanBeReplaced() const {
        if (!exists_) return {};
        const Handle target(CreateFileW(target_.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!target.isOpen() && GetLastError() == ERROR_SHARING_VIOLATION) return cannotPlace(ERROR_SHARING_VIOLATION);
        return {};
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

// The file a name leads to: the file itself when it exists, otherwise the folder it would be
// made in and its name there, in upper case as the file system compares names.
struct Identity {
    DWORD volume = 0;
    DWORD indexHigh = 0;
    DWORD indexLow = 0;
    std::wstring leaf;
    bool operator==(const Identity&) const = default;
};

std::optional<Identity> identityOf(HANDLE file, std::wstring leaf = {}) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(file, &information)) return std::nullopt;
    if (!leaf.empty()) CharUpperBuffW(leaf.data(), static_cast<DWORD>(leaf.size()));
    return Identity{information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow,
                    std::move(leaf)};
}

std::optional<Identity> identityOf(const std::string& name) {
    const fs::path path = pathFromUtf8(name);
    if (const Handle file(openToAsk(path)); file.isOpen()) return identityOf(file.get());
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(L".");
    const Handle folderHandle(openToAsk(folder));
    if (!folderHandle.isOpen()) return std::nullopt;
    return identityOf(folderHandle.get(), path.filename().native());
}

// A name in the pipes' namespace, \\.\pipe\... (or //./pipe/...): opening it, even only to ask
// what it is, connects to the pipe and takes one of the instances its server offers.
bool namesPipe(const fs::path& path) {
    constexpr std::wstring_view kPipes = L"\\\\.\\pipe\\";
    std::wstring start = path.native().substr(0, kPipes.size());
    std::replace(start.begin(), start.end(), L'/', L'\\');
    return path.native().size() > kPipes.size() &&
           CompareStringOrdinal(start.c_str(), static_cast<int>(start.size()), kPipes.data(),
                                static_cast<int>(kPipes.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace

ReplaceFileCall useReplaceFile(ReplaceFileCall call) { return std::exchange(replaceFile, call); }

Result<std::unique_ptr<OutputFile::Native>> openOutput(const std::string& name, OutputFile::Temporary,
                                                       OutputFile::Target target) {
    const fs::path path = pathFromUtf8(name);
    const bool regularOnly = target == OutputFile::Target::regularFile;
    if (namesPipe(path)) {
        if (regularOnly) return FileError{FileFailure::outputNotRegularFile, name, "它是命名管道"};
        return openStraight(path, name);  // opened once, for writing; a pipe's open never waits
    }
    Handle probe(openToAsk(path));
    std::unique_ptr<ReplacingOutput> output;
    if (!probe.isOpen()) {
        output = std::make_unique<ReplacingOutput>(name, path, false);
    } else {
        const DWORD type = GetFileType(probe.get());
        if (regularOnly && type != FILE_TYPE_DISK)
            return FileError{FileFailure::outputNotRegularFile, name, type == FILE_TYPE_PIPE ? "它是管道" : "它是设备"};
        if (type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE) return openStraight(path, name);
        BY_HANDLE_FILE_INFORMATION information{};
        if (GetFileInformationByHandle(probe.get(), &information)) {
            if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
                return FileError{FileFailure::outputIsFolder, name, {}};
            // As a redirection would: a read-only file is not replaced.
            if ((information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0)
                return FileError{FileFailure::outputReadOnly, name, {}};
        }
        output = std::make_unique<ReplacingOutput>(name, finalPath(probe.get(), path), true);
        probe.close();
    }
    if (Status created = output->create(); !created.ok()) return created.error();
    return std::unique_ptr<OutputFile::Native>(std::move(output));
}

// Only a file on a disk has an identity to compare; a console is written as CON, a device.
bool namesStandardStream(const std::string& nameUtf8, StandardStream stream) {
    const HANDLE standard = GetStdHandle(stream == StandardStream::input ? STD_INPUT_HANDLE : STD_OUTPUT_HANDLE);
    if (standard == nullptr || standard == INVALID_HANDLE_VALUE || GetFileType(standard) != FILE_TYPE_DISK)
        return false;
    const std::optional<Identity> named = identityOf(nameUtf8);
    return named && named == identityOf(standard);
}

bool sameFile(const std::string& oneUtf8, const std::string& otherUtf8) {
    const std::optional<Identity> one = identityOf(oneUtf8);
    return one && one == identityOf(otherUtf8);
}

}  // namespace veltrane::files
