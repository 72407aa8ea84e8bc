// Linux and other POSIX systems: a temporary file without a name where the file system
// allows it, linked in beside the target and renamed over it at the end.

#include <fcntl.h>
#include <limits.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <utility>

#include "files/file_identity.h"
#include "files/output_file_native.h"
#include "files/temporary_name.h"

namespace veltrane::files {
namespace {

namespace fs = std::filesystem;

constexpr int kMostLinksFollowed = 40;  // as the kernel allows before ELOOP
constexpr int kNameAttempts = 100;

std::string_view reasonFor(int error) {
    switch (error) {
    case ENOSPC:
        return "磁盘已满";
    case EDQUOT:
        return "超出了磁盘配额";
    case EFBIG:
        return "文件超出了允许的大小";
    case EIO:
        return "磁盘读写出错";
    case EROFS:
        return "文件系统是只读的";
    case EACCES:
    case EPERM:
        return "没有权限";
    case ENOENT:
        return "目录不存在";
    case ENOTDIR:
        return "路径中有一段不是目录";
    case ENAMETOOLONG:
        return "名字太长";
    case EPIPE:
        return "读的一方已经关闭";
    default:
        return "";
    }
}

Status writeAll(int descriptor, std::string_view bytes, const std::string& name) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return FileError{FileFailure::outputWriteFailed, name, reasonFor(errno)};
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

// "veltrane-" and twelve random letters and digits: nobody can guess it, and it stays short
// beside a target whose own name is as long as the file system allows. None when the system
// gives no random numbers.
std::optional<std::string> randomFileName() {
    constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char random[12];
    std::size_t got = 0;
    while (got < sizeof random) {
        const ssize_t n = getrandom(random + got, sizeof random - got, 0);
        if (n < 0 && errno != EINTR) return std::nullopt;
        if (n > 0) got += static_cast<std::size_t>(n);
    }
    std::string name = "veltrane-";
    for (const unsigned char byte : random) name += kAlphabet[byte % kAlphabet.size()];
    return name + ".tmp";
}

// The folder part of a path, with its slash: "" for a bare file name.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Where a chain of symbolic links starting at name ends; that file need not exist yet.
Result<std::string> followLinks(const std::string& name) {
    std::string path = name;
    for (int hop = 0;; ++hop) {
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
        if (hop == kMostLinksFollowed) return FileError{FileFailure::outputLinkLoop, name, {}};
        char target[PATH_MAX];
        const ssize_t length = readlink(path.c_str(), target, sizeof target);
        if (length <= 0 || static_cast<std::size_t>(length) == sizeof target)
            return FileError{FileFailure::outputLinkUnreadable, name, {}};
        const std::string link(target, static_cast<std::size_t>(length));
        path = link.starts_with('/') ? link : folderOf(path) + link;
    }
}

// An open file, closed when it goes out of scope.
class Descriptor {
public:
    Descriptor() = default;
    ~Descriptor() { close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    void reset(int descriptor) {
        close();
        descriptor_ = descriptor;
    }
    int get() const { return descriptor_; }
    bool isOpen() const { return descriptor_ >= 0; }
    // 0, or the error of closing it.
    int close() {
        if (descriptor_ < 0) return 0;
        const int closed = ::close(std::exchange(descriptor_, -1));
        return closed == 0 || errno == EINTR ? 0 : errno;
    }

private:
    int descriptor_ = -1;
};

mode_t currentUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// A device or a pipe: the bytes go straight in.
class StraightOutput : public OutputFile::Native {
public:
    StraightOutput(const std::string& name, int descriptor) : name_(name) { descriptor_.reset(descriptor); }

    Status write(std::string_view bytes) override { return writeAll(descriptor_.get(), bytes, name_); }
    Status finish() override { return {}; }
    Status commit() override {
        if (const int error = descriptor_.close())
            return FileError{FileFailure::outputWriteFailed, name_, reasonFor(error)};
        return {};
    }

private:
    std::string name_;
    Descriptor descriptor_;
};

Result<std::unique_ptr<OutputFile::Native>> openStraight(const std::string& name) {
    const int descriptor = open(name.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) return FileError{FileFailure::outputCannotOpen, name, reasonFor(errno)};
    return std::unique_ptr<OutputFile::Native>(std::make_unique<StraightOutput>(name, descriptor));
}

// A regular file, new or replaced: written in a temporary file in the target's folder and
// renamed over it, so that the target changes in one step.
class ReplacingOutput : public OutputFile::Native {
public:
    ReplacingOutput(const std::string& name, std::string target)
        : name_(name), target_(std::move(target)), folder_(folderOf(target_)) {}

    // The temporary file, with the owner and permissions the result will have.
    Status create(const struct stat* existing, OutputFile::Temporary temporary) {
        const std::string folder = folder_.empty() ? "." : folder_;
        if (temporary == OutputFile::Temporary::unnamedWherePossible) {
            descriptor_.reset(open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR));
            // Older kernels and some file systems (network ones, FAT) have no unnamed files.
            if (!descriptor_.isOpen() && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
                return cannotCreate(errno);
        }
        if (!descriptor_.isOpen()) {
            if (Status created = createNamed(); !created.ok()) return created;
        }
        return keepOwnerAndMode(existing);
    }

    Status write(std::string_view bytes) override { return writeAll(descriptor_.get(), bytes, name_); }

    Status finish() override {
        if (fsync(descriptor_.get()) != 0) return FileError{FileFailure::outputWriteFailed, name_, reasonFor(errno)};
        return {};
    }

    Status commit() override {
        if (!temporary_) {
            if (Status linked = linkIn(); !linked.ok()) return linked;
        }
        if (const int error = descriptor_.close())
            return FileError{FileFailure::outputWriteFailed, name_, reasonFor(error)};
        if (rename(temporary_->path().c_str(), target_.c_str()) != 0) return cannotPlace(errno);
        temporary_->keep();
        syncFolder();
        return {};
    }

private:
    FileError cannotCreate(int error) const { return {FileFailure::outputCannotCreateBeside, name_, reasonFor(error)}; }
    FileError cannotPlace(int error) const { return {FileFailure::outputCannotPlace, name_, reasonFor(error)}; }

    // A fresh name beside the target for the temporary file: tried until one is free.
    template <class TryName>
    Status nameTemporary(TryName tryName, FileError (ReplacingOutput::*failure)(int) const) {
        for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
            const std::optional<std::string> random = randomFileName();
            if (!random) return FileError{FileFailure::noRandomName, name_, {}};
            fs::path candidate = folder_ + *random;
            if (tryName(candidate)) {
                temporary_.emplace(std::move(candidate));
                if (!temporary_->registered()) return FileError{FileFailure::tooManyTemporaries, name_, {}};
                return {};
            }
            if (errno != EEXIST) return (this->*failure)(errno);
        }
        return (this->*failure)(EEXIST);
    }

    // O_EXCL creates the file or fails: it never opens a file or follows a link that
    // someone put under the same name.
    Status createNamed() {
        return nameTemporary(
            [&](const fs::path& candidate) {
                descriptor_.reset(
                    open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR));
                return descriptor_.isOpen();
            },
            &ReplacingOutput::cannotCreate);
    }

    // The unnamed file gets a fresh name of its own, which the rename then moves over the target.
    Status linkIn() {
        const std::string self = "/proc/self/fd/" + std::to_string(descriptor_.get());
        return nameTemporary(
            [&](const fs::path& candidate) {
                return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
                       (errno != EEXIST &&
                        linkat(descriptor_.get(), "", AT_FDCWD, candidate.c_str(), AT_EMPTY_PATH) == 0);
            },
            &ReplacingOutput::cannotPlace);
    }

    // An existing file keeps its owner where the user may give it (the group at least) and its
    // permissions, set after the owner because a change of owner clears the set-ID bits.
    Status keepOwnerAndMode(const struct stat* existing) {
        const int descriptor = descriptor_.get();
        if (existing != nullptr && (existing->st_uid != geteuid() || existing->st_gid != getegid())) {
            if (fchown(descriptor, existing->st_uid, existing->st_gid) != 0 &&
                fchown(descriptor, static_cast<uid_t>(-1), existing->st_gid) != 0) {
                // Not the user's to give away: the result then belongs to whoever wrote it.
            }
        }
        const mode_t mode = existing != nullptr ? existing->st_mode & 07777 : 0666 & ~currentUmask();
        if (fchmod(descriptor, mode) != 0) return cannotCreate(errno);
        return {};
    }

    // So that the new name, too, survives a power cut.
    void syncFolder() const {
        Descriptor folder;
        folder.reset(open(folder_.empty() ? "." : folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder.isOpen()) fsync(folder.get());
    }

    std::string name_;
    std::string target_;
    std::string folder_;                      // with its slash, or "" for the current one
    std::optional<TemporaryName> temporary_;  // none while the file has no name
    Descriptor descriptor_;
};

// What stands under a name that is neither a regular file nor a folder.
std::string_view kindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "它是命名管道";
    if (S_ISSOCK(mode)) return "它是套接字";
    return "它是设备";
}

// The file a name leads to: the file itself when it exists, otherwise the folder it would be
// made in and its name there.
struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    std::string leaf;  // empty for a file that exists
    bool operator==(const Identity&) const = default;
};

std::optional<Identity> identityOf(const std::string& name) {
    struct stat status {};
    if (stat(name.c_str(), &status) == 0) return Identity{status.st_dev, status.st_ino, {}};
    const Result<std::string> target = followLinks(name);
    if (!target.ok()) return std::nullopt;
    const std::string folder = folderOf(target.value());
    if (stat(folder.empty() ? "." : folder.c_str(), &status) != 0) return std::nullopt;
    return Identity{status.st_dev, status.st_ino, target.value().substr(folder.size())};
}

}  // namespace

Result<std::unique_ptr<OutputFile::Native>> openOutput(const std::string& name, OutputFile::Temporary temporary,
                                                       OutputFile::Target accepted) {
    struct stat status {};
    const bool exists = stat(name.c_str(), &status) == 0;
    if (exists && S_ISDIR(status.st_mode)) return FileError{FileFailure::outputIsFolder, name, {}};
    if (exists && !S_ISREG(status.st_mode) && accepted == OutputFile::Target::regularFile)
        return FileError{FileFailure::outputNotRegularFile, name, kindOf(status.st_mode)};
    if (exists && (S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode))) return openStraight(name);
    if (exists && !S_ISREG(status.st_mode)) return FileError{FileFailure::outputIsBlockDeviceOrSocket, name, {}};
    // As a shell's redirection would: whoever may not write the file may not replace it.
    if (exists && faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES)
        return FileError{FileFailure::outputReadOnly, name, {}};
    Result<std::string> target = followLinks(name);
    if (!target.ok()) return target.error();
    auto output = std::make_unique<ReplacingOutput>(name, std::move(target.value()));
    if (Status created = output->create(exists ? &status : nullptr, temporary); !created.ok()) return created.error();
    return std::unique_ptr<OutputFile::Native>(std::move(output));
}

bool namesStandardStream(const std::string& nameUtf8, StandardStream stream) {
    struct stat named {};
    struct stat standard {};
    return stat(nameUtf8.c_str(), &named) == 0 &&
           fstat(stream == StandardStream::input ? STDIN_FILENO : STDOUT_FILENO, &standard) == 0 &&
           named.st_dev == standard.st_dev && named.st_ino == standard.st_ino;
}

bool sameFile(const std::string& oneUtf8, const std::string& otherUtf8) {
    const std::optional<Identity> one = identityOf(oneUtf8);
    return one && one == identityOf(otherUtf8);
}

}  // namespace veltrane::files
