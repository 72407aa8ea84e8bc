#pragma once
// A problem that stops the whole run before or while the table is read: a wrong command
// line, a file that cannot be read or written, a header without one of the ten quantities,
// text that is not a well-formed table. The program reports it on standard error and ends
// with status 2; a row that merely cannot be computed is no RunError.

#include <stdexcept>
#include <string>

namespace veltrane::batch {

class RunError : public std::runtime_error {
public:
    explicit RunError(const std::string& messageUtf8) : std::runtime_error(messageUtf8) {}
};

// Malformed text in the table, reported with the line it starts on (counted from 1).
class TableError : public RunError {
public:
    TableError(unsigned long long line, const std::string& what)
        : RunError("第 " + std::to_string(line) + " 行：" + what) {}
};

}  // namespace veltrane::batch
