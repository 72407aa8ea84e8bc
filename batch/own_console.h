#pragma once
// veltrane-batch in a console window of its own: started from Explorer, most often by a table
// dropped onto the program's icon. Such a window closes the moment the program ends, so the
// program writes the results beside the table (as the window's 批量计算… does), says how it
// went, and waits for a key; it never pours the results onto the screen.

#include <functional>
#include <span>
#include <string>

#include "batch/program.h"

namespace veltrane::batch {

// The next key the engineer presses, as a lower-case letter where it is one.
using KeyReader = std::function<char()>;

// One table: run beside it, asking before replacing files. None: how to use the program.
// Anything else: as from a command prompt. Every way ends by waiting for a key. The exit
// status is the program's: 0, 1, or 2 when nothing was written.
int runInOwnConsole(std::span<const std::string> arguments, const StandardStreams& streams, const KeyReader& readKey);

}  // namespace veltrane::batch
