// veltrane-batch: the discharge of the window for a whole table of cases.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "batch/program.h"
#include "files/streams.h"

#ifdef _WIN32
#include <conio.h>
#include <windows.h>

#include "batch/own_console.h"
#include "files/console.h"
#include "files/wide_text.h"
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Where the program's text goes on a standard stream: a Windows console takes it as wide
// characters, so that Chinese reads right whatever the console's code page; a file, a pipe or
// a terminal elsewhere takes UTF-8 bytes.
class StandardSink {
public:
    StandardSink(std::FILE* file, const std::string& name)
        : stream_(file, name)
#ifdef _WIN32
          ,
          console_(veltrane::files::consoleOf(file, name))
#endif
    {
    }
    veltrane::files::ByteSink& sink() {
#ifdef _WIN32
        if (console_) return *console_;
#endif
        return stream_;
    }

private:
    veltrane::files::StreamSink stream_;
#ifdef _WIN32
    std::optional<veltrane::files::ConsoleSink> console_;
#endif
};

#ifdef _WIN32
// A console window made for this program alone, as Explorer makes one for a program started
// from it or a file dropped onto it; a command prompt's window is shared with the prompt. A
// program that hands over a redirected stream has its own plans for the output.
bool ownsItsConsole() {
    DWORD processes[2];
    return veltrane::files::isTerminal(stdout) && veltrane::files::isTerminal(stderr) &&
           GetConsoleProcessList(processes, 2) == 1;
}

char readKey() {
    const wint_t key = _getwch();
    // A key without a character (an arrow, F1) comes as a prefix and a code.
    if (key == 0 || key == 0xE0) {
        _getwch();
        return 0;
    }
    if (key >= L'A' && key <= L'Z') return static_cast<char>(key - L'A' + 'a');
    return key < 0x80 ? static_cast<char>(key) : 0;
}
#endif

int runWith(const std::vector<std::string>& arguments) {
    using namespace veltrane::batch;
    using namespace veltrane::files;
    reserveStandardStreams();
#ifdef __GLIBC__
    // The room of a very long row goes back to the system once the row is written. Left to
    // itself, glibc would keep it for later requests, and a table with several long rows
    // would hold the room of several at once.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    useBinaryMode(stdin);
    useBinaryMode(stdout);
    useBinaryMode(stderr);
    StreamSource input(stdin, "标准输入");
    StandardSink output(stdout, "标准输出");
    StandardSink error(stderr, "标准错误");
    const StandardStreams streams{input, output.sink(), error.sink(), isTerminal(stderr), isTerminal(stdout)};
#ifdef _WIN32
    const int status = ownsItsConsole() ? runInOwnConsole(arguments, streams, readKey) : runProgram(arguments, streams);
#else
    const int status = runProgram(arguments, streams);
#endif
    if (!output.sink().flush().ok()) {
        static_cast<void>(error.sink().write("veltrane-batch: 写入标准输出时出错\n"));
        return kRunFailed;
    }
    return status;
}

}  // namespace

#ifdef _WIN32
// The wide command line carries file names in any script; the narrow one only in the
// system's code page.
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(veltrane::files::narrow(argv[i]));
    return runWith(arguments);
}
#else
int main(int argc, char** argv) { return runWith(std::vector<std::string>(argv + 1, argv + argc)); }
#endif
