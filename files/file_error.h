#pragma once
// How the file room reports a failure: what went wrong with which file, and why in the
// system's words, put in Chinese. Nothing here throws; the program that asked decides what
// to say and how to end.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace veltrane::files {

enum class FileFailure {
    // Reading: the input file, or a standard stream by the name its owner gave it.
    inputNotFound,
    inputCannotOpen,
    inputIsFolder,
    inputReadFailed,
    streamReadFailed,
    streamWriteFailed,
    // A result file.
    outputNameEmpty,
    outputIsFolder,
    outputIsBlockDeviceOrSocket,
    outputNotRegularFile,  // where only a regular file may stand; the reason says what is there
    outputReadOnly,
    outputLinkLoop,
    outputLinkUnreadable,
    outputCannotOpen,
    outputCannotCreateBeside,  // no temporary file can be made in the target's folder
    outputWriteFailed,
    outputCannotPlace,  // the finished result cannot replace the target
    noRandomName,
    scratchFailed,  // rows put aside in the temporary folder could not be written or read back
    tooManyTemporaries,
};

struct FileError {
    FileFailure failure;
    std::string name;         // the file as its owner named it (UTF-8)
    std::string_view reason;  // why, when the system says something the engineer can act on; or empty
    // A result that could not take its place and was kept beside it under this name (UTF-8),
    // because its target was already gone: the engineer renames it by hand.
    std::string keptAs = {};
};

// What went wrong, in Chinese, with the file's name and the system's reason: "无法打开输出文件
// x.csv：权限不够"; a result kept beside its target is named after that. Every program that
// writes through this room says a failure so.
std::string messageFor(const FileError& error);

// Nothing, or what went wrong.
class [[nodiscard]] Status {
public:
    Status() = default;
    Status(FileError error) : error_(std::move(error)) {}  // NOLINT: a failure is a status

    bool ok() const { return !error_; }
    const FileError& error() const { return *error_; }

private:
    std::optional<FileError> error_;
};

// A value, or what went wrong instead.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}          // NOLINT
    Result(FileError error) : error_(std::move(error)) {}  // NOLINT

    bool ok() const { return !error_; }
    const FileError& error() const { return *error_; }
    T& value() { return *value_; }
    const T& value() const { return *value_; }

private:
    std::optional<T> value_;
    std::optional<FileError> error_;
};

}  // namespace veltrane::files
