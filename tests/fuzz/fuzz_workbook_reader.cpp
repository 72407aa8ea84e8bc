// The workbook reader on arbitrary bytes: either the archive itself, or a well-made archive
// around an arbitrary worksheet and shared strings, so that the XML reader is reached. It ends
// normally or with a WorkbookError, nothing else; the rows it gives are numbered upwards
// within Excel's limits, and each row's cells stand in column order within the limits too.
#include <fuzzer/FuzzedDataProvider.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "workbook/workbook.h"
#include "workbook/workbook_error.h"

using namespace veltrane;

namespace {

void put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i));
}

// The parts, stored without packing, as an archive.
std::string archiveOf(const std::vector<std::pair<std::string, std::string>>& parts) {
    std::string out;
    std::string directory;
    for (const auto& [name, data] : parts) {
        const auto crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
        const auto offset = static_cast<std::uint32_t>(out.size());
        const auto size = static_cast<std::uint32_t>(data.size());
        const auto nameLength = static_cast<std::uint32_t>(name.size());
        put(out, 0x04034b50, 4), put(out, 20, 2), put(out, 0, 2), put(out, 0, 2), put(out, 0, 4);
        put(out, crc, 4), put(out, size, 4), put(out, size, 4), put(out, nameLength, 2), put(out, 0, 2);
        out += name + data;
        put(directory, 0x02014b50, 4), put(directory, 20, 2), put(directory, 20, 2), put(directory, 0, 2);
        put(directory, 0, 2), put(directory, 0, 4), put(directory, crc, 4), put(directory, size, 4);
        put(directory, size, 4), put(directory, nameLength, 2), put(directory, 0, 2), put(directory, 0, 2);
        put(directory, 0, 2), put(directory, 0, 2), put(directory, 0, 4), put(directory, offset, 4);
        directory += name;
    }
    const auto directoryOffset = static_cast<std::uint32_t>(out.size());
    out += directory;
    put(out, 0x06054b50, 4), put(out, 0, 4), put(out, static_cast<std::uint32_t>(parts.size()), 2);
    put(out, static_cast<std::uint32_t>(parts.size()), 2), put(out, static_cast<std::uint32_t>(directory.size()), 4);
    put(out, directoryOffset, 4), put(out, 0, 2);
    return out;
}

std::string workbookAround(const std::string& sheet, const std::string& strings) {
    const std::string rels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    return archiveOf({
        {"xl/workbook.xml", "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"" +
                                rels + "\"><sheets><sheet name=\"工况\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
         "Id=\"rId1\" Type=\"" +
             rels + "/worksheet\" Target=\"sheet.xml\"/><Relationship Id=\"rId2\" Type=\"" + rels +
             "/sharedStrings\" Target=\"strings.xml\"/></Relationships>"},
        {"xl/sheet.xml", sheet},
        {"xl/strings.xml", strings},
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    std::string bytes;
    if (input.ConsumeBool()) {
        bytes = input.ConsumeRemainingBytesAsString();
    } else {
        const std::string strings = input.ConsumeRandomLengthString(1024);
        bytes = workbookAround(input.ConsumeRemainingBytesAsString(), strings);
    }
    try {
        workbook::Workbook book(bytes);
        workbook::SheetRow row;
        std::uint32_t previous = 0;
        while (book.next(row)) {
            if (row.number <= previous || row.number > workbook::kMostRows || row.cells.empty()) std::abort();
            previous = row.number;
            for (std::size_t i = 0; i < row.cells.size(); ++i) {
                const workbook::Cell& cell = row.cells[i];
                if (cell.column >= workbook::kMostColumns || (i > 0 && cell.column <= row.cells[i - 1].column))
                    std::abort();
                if (cell.text.size() > 3 * workbook::kLongestCell) std::abort();
            }
            if (book.shareRead() < 0 || book.shareRead() > 1) std::abort();
        }
    } catch (const workbook::WorkbookError&) {
    }
    return 0;
}
