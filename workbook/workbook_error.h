#pragma once
// Why a workbook cannot be read at all: damaged, encrypted, of the old binary kind, or built
// to unpack into far more than any workbook of cases holds. The text is what the engineer is
// told, in Chinese.

#include <stdexcept>
#include <string>
#include <string_view>

namespace veltrane::workbook {

class WorkbookError : public std::runtime_error {
public:
    explicit WorkbookError(const std::string& reasonUtf8) : std::runtime_error(reasonUtf8) {}
};

// "工作簿已损坏（what）": the archive or its XML is not what a spreadsheet program writes.
[[noreturn]] inline void damaged(const std::string& what) { throw WorkbookError("工作簿已损坏（" + what + "）"); }

// An entry that would unpack to more than a workbook of cases can hold: a zip bomb, or damage.
[[noreturn]] inline void tooLarge(std::string_view entry) {
    throw WorkbookError("工作簿中的 " + std::string(entry) +
                        " 解压后超过 1 GB 或超过压缩大小的 100 倍，不像是正常的工作簿，没有读");
}

}  // namespace veltrane::workbook
