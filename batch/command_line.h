#pragma once
// What the engineer asked for on the command line.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "batch/file_messages.h"

namespace veltrane::batch {

struct CommandLine {
    std::optional<std::string> input;     // UTF-8 file name; none or "-": standard input
    std::optional<std::string> output;    // UTF-8 file name; none or "-": standard output
    std::optional<std::string> sheet;     // UTF-8 file name of the calculation sheet; none: no sheet
    std::optional<std::string> observed;  // UTF-8 file name of the piezometers' readings; none: none
    bool tabSeparated = false;
    bool fem = false;                      // the finite-element check's columns
    std::optional<unsigned> threads;       // none: decided by the input's size
    std::optional<TextEncoding> encoding;  // none: as the table's start shows
    bool help = false;
    bool version = false;
};

// The arguments after the program's name, UTF-8. A wrong command line raises RunError.
CommandLine parseCommandLine(std::span<const std::string> arguments);

std::string helpText();

}  // namespace veltrane::batch
