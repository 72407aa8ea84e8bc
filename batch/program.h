#pragma once
// The whole program behind main(), over streams that the tests can stand in for.

#include <span>
#include <string>

#include "batch/file_messages.h"

namespace veltrane::batch {

struct StandardStreams {
    ByteSource& input;
    ByteSink& output;
    ByteSink& error;
    bool errorIsTerminal = false;
    bool outputIsTerminal = false;
};

enum ExitStatus : int {
    kAllRowsComputed = 0,
    kSomeRowsFailed = 1,
    kRunFailed = 2,  // usage or input problem: nothing was computed, or nothing written with -o
};

// arguments: after the program's name, UTF-8.
int runProgram(std::span<const std::string> arguments, const StandardStreams& streams);

}  // namespace veltrane::batch
