#pragma once
// A result file that appears whole or not at all. The bytes go to a temporary file beside the
// target that nobody else can guess, open or pre-create; commit() puts it in place of the
// target in one step. Until then the target keeps its old contents, and a run that ends any
// other way (an error, running out of memory, Ctrl+C, a signal) leaves no temporary behind.
//
// What the engineer pointed at stays what it was: a symbolic link stays a link and the result
// goes to the file it leads to; an existing file keeps its permissions (and its owner, where
// the user may give it); a new one gets the usual permissions under the umask. A read-only
// file is refused, as a shell's redirection would refuse it. The result is a new file put in
// the target's place: other hard links to the target keep its earlier contents. A device or a
// pipe (/dev/stdout, a FIFO, NUL) is written straight into, never replaced: there the bytes
// flow as they are written and cannot be taken back.
//
// Several results of one run are prepared side by side and committed only when the whole run
// succeeded: finish() every one of them, then commit() each. finish() does everything that can
// fail short of touching the target, so a disk that fills up leaves every target as it was.

#include <memory>
#include <string>
#include <string_view>

#include "files/byte_stream.h"

namespace veltrane::files {

class OutputFile : public ByteSink {
public:
    enum class Temporary {
        // Linux: a file without a name (O_TMPFILE), which vanishes with the process even when
        // it is killed outright; given a name only at commit(). Elsewhere, or where the file
        // system has no such files, a named one.
        unnamedWherePossible,
        named,  // always a named temporary file, as on such file systems
    };
    // What may stand where the result goes.
    enum class Target {
        fileOrStream,  // a regular file, or a device or a pipe written straight into (-o)
        // A regular file only, as a window's table run writes beside its table: a pipe, a
        // device or a socket is refused with what it is, and nothing there is ever opened, so
        // nothing waits for a pipe's reader.
        regularFile,
    };

    // nameUtf8 as the engineer wrote it. Fails when it cannot be written: a folder, a missing
    // folder, a folder where the user may not create files, a read-only file, and for
    // Target::regularFile anything but a regular file.
    static Result<OutputFile> open(const std::string& nameUtf8, Temporary temporary = Temporary::unnamedWherePossible,
                                   Target target = Target::fileOrStream);
    ~OutputFile() override;  // without commit(): the target as it was, no temporary left
    OutputFile(OutputFile&&) noexcept;
    OutputFile& operator=(OutputFile&&) = delete;

    Status write(std::string_view bytes) override;
    // Every byte on the disk.
    Status finish();
    // finish() when not yet done, then the result in place of the target. Should the system
    // lose the target on the way (Windows' replace failing half way) and the name stay taken,
    // the result is kept beside it under the name the failure gives (FileError::keptAs).
    Status commit();

    // Each platform keeps its own handles here.
    struct Native;

private:
    explicit OutputFile(std::unique_ptr<Native> native);
    Status flushBuffer();

    std::string buffer_;
    std::unique_ptr<Native> native_;
    bool finished_ = false;
};

// A whole file's bytes, written all or nothing through an OutputFile: a window's saved file.
Status writeWholeFile(const std::string& nameUtf8, std::string_view bytes);

}  // namespace veltrane::files
