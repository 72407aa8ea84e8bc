#pragma once
// The file room as the batch uses it: its streams, and its failures said in the program's
// words, raised as RunError.

#include <string>

#include "files/byte_stream.h"
#include "files/text_encoding.h"

namespace veltrane::batch {

using files::ByteSink;
using files::ByteSource;
using files::TextEncoding;

using files::messageFor;

// Nothing when the file room succeeded; RunError with its message otherwise.
void raiseOnFailure(const files::Status& status);
template <class T>
T valueOrRaise(files::Result<T>&& result) {
    if (!result.ok()) raiseOnFailure(result.error());
    return std::move(result.value());
}

// The results of a table run beside the table replace their file: never the table, whatever
// names lead there. RunError when they would.
void refuseResultsOverTable(const std::string& resultsUtf8, const std::string& tableUtf8);

// The sheet replaces its file: never the table it is made from, nor the file the rows go to,
// whatever names lead there. RunError when it would.
[[noreturn]] void refuseSheetThatIsTheTable(const std::string& sheetUtf8);
void refuseSheetOverTable(const std::string& sheetUtf8, const std::string& tableUtf8);
void refuseSheetOverResults(const std::string& sheetUtf8, const std::string& resultsUtf8);

}  // namespace veltrane::batch
