#pragma once
// A result file that appears whole or not at all. The bytes go to a temporary file beside the
// target that nobody else can guess, open or pre-create; commit() puts it in place of the
// target in one step. Until then the target keeps its old contents, and a run that ends any
// other way (an error, running out of memory, Ctrl+C, a signal) leaves no temporary behind.
//
// What the engineer pointed at stays what it was: a symbolic link stays a link and the result
// goes to the file it leads to; an existing file keeps its permissions (and its owner, where
// the user may give it); a new one gets the usual permissions under the umask. A device or a
// pipe (/dev/stdout, a FIFO, NUL) is written straight into, never replaced: there the bytes
// flow as they are written and cannot be taken back.
//
// Several results of one run are prepared side by side and committed only when the whole run
// succeeded: finish() every one of them, then commit() each. finish() does everything that can
// fail short of touching the target, so a disk that fills up leaves every target as it was.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "batch/byte_stream.h"

namespace veltrane::batch {

class OutputFile : public ByteSink {
public:
    enum class Temporary {
        // Linux: a file without a name (O_TMPFILE), which vanishes with the process even when
        // it is killed outright; given a name only at commit(). Elsewhere, or where the file
        // system has no such files, a named one.
        unnamedWherePossible,
        named,  // always a named temporary file, as on such file systems
    };

    // nameUtf8 as the engineer wrote it. RunError when it cannot be written: a folder, a
    // missing folder, a folder where the user may not create files.
    explicit OutputFile(const std::string& nameUtf8, Temporary temporary = Temporary::unnamedWherePossible);
    ~OutputFile() override;  // without commit(): the target as it was, no temporary left
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(std::string_view bytes) override;
    // Every byte on the disk; RunError when that fails.
    void finish();
    // finish() when not yet done, then the result in place of the target.
    void commit();

    // Each platform keeps its own handles here.
    struct Native;

private:
    void flushBuffer();

    std::string name_;  // for messages: "输出文件 <name>"
    std::string buffer_;
    std::unique_ptr<Native> native_;
    bool finished_ = false;
};

// True when nameUtf8 is another name of this program's own standard output (/dev/stdout, or
// the file the shell sent it to), which is then written as standard output.
bool namesStandardOutput(const std::string& nameUtf8);

}  // namespace veltrane::batch
