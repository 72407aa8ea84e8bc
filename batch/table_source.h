#pragma once
// The records of whatever table the input holds: an Excel workbook (.xlsx, .xlsm) when its
// first bytes are an archive's, else a text table. An old .xls or an encrypted workbook is
// refused by its signature.

#include <memory>
#include <optional>

#include "batch/csv_reader.h"
#include "batch/file_messages.h"

namespace veltrane::batch {

// delimiter and encoding are a text table's; a workbook has its own cells and is Unicode.
// RunError for a workbook that cannot be read.
std::unique_ptr<RecordSource> openTable(ByteSource& source, char delimiter, std::optional<TextEncoding> encoding);

}  // namespace veltrane::batch
