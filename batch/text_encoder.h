#pragma once
// The program's own texts (UTF-8) in the table's encoding, each converted once. Every text
// the program writes is within GBK; one that is not raises RunError rather than come out wrong.

#include <map>
#include <string>
#include <string_view>

#include "batch/file_messages.h"

namespace veltrane::batch {

class TextEncoder {
public:
    explicit TextEncoder(TextEncoding encoding) : encoding_(encoding) {}
    std::string_view operator()(std::string_view utf8);

private:
    TextEncoding encoding_;
    std::map<std::string, std::string, std::less<>> converted_;
};

}  // namespace veltrane::batch
