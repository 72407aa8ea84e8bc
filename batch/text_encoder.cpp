#include "batch/text_encoder.h"

#include <optional>

#include "batch/run_error.h"

namespace veltrane::batch {

std::string_view TextEncoder::operator()(std::string_view utf8) {
    if (encoding_ == TextEncoding::Utf8 || files::isPlainAscii(utf8)) return utf8;
    auto found = converted_.find(utf8);
    if (found == converted_.end()) {
        std::optional<std::string> gbk = files::gbkFromUtf8(utf8);
        if (!gbk) throw RunError("无法把 “" + std::string(utf8) + "” 写成 GBK 编码");
        found = converted_.emplace(std::string(utf8), std::move(*gbk)).first;
    }
    return found->second;
}

}  // namespace veltrane::batch
