#include "workbook/workbook.h"

#include <algorithm>
#include <charconv>

#include "workbook/cell_text.h"
#include "workbook/workbook_error.h"

namespace veltrane::workbook {
namespace {

// Transitional and strict Office Open XML name the same things in two sets of namespaces.
bool isSheetMl(std::string_view ns) {
    return ns == "http://schemas.openxmlformats.org/spreadsheetml/2006/main" ||
           ns == "http://purl.oclc.org/ooxml/spreadsheetml/main";
}
constexpr std::string_view kRelationships[] = {"http://schemas.openxmlformats.org/officeDocument/2006/relationships",
                                               "http://purl.oclc.org/ooxml/officeDocument/relationships"};
constexpr std::string_view kCasesSheet = "工况";
constexpr std::string_view kPackageRelationships = "http://schemas.openxmlformats.org/package/2006/relationships";

struct Relationship {
    std::string id;
    std::string type;
    std::string target;  // a part name, resolved
};

// The part a relationship's target names, from the folder of the part that holds it.
std::string resolvedTarget(std::string_view sourceFolder, std::string_view target) {
    std::string path =
        target.starts_with('/') ? std::string(target.substr(1)) : std::string(sourceFolder) + std::string(target);
    std::vector<std::string> parts;
    for (std::size_t from = 0; from <= path.size();) {
        const std::size_t slash = std::min(path.find('/', from), path.size());
        const std::string part = path.substr(from, slash - from);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        from = slash + 1;
    }
    std::string joined;
    for (const std::string& part : parts) (joined += joined.empty() ? "" : "/") += part;
    return joined;
}

std::string folderOf(std::string_view part) {
    const std::size_t slash = part.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash + 1));
}

// The relationships of a part ("xl/workbook.xml" has "xl/_rels/workbook.xml.rels").
std::vector<Relationship> relationshipsOf(const ZipArchive& archive, std::string_view part) {
    const std::string folder = folderOf(part);
    const std::string name = folder + "_rels/" + std::string(part.substr(folder.size())) + ".rels";
    std::vector<Relationship> found;
    if (!archive.contains(name)) return found;
    const std::string xml = archive.read(name);
    XmlReader reader(xml, name);
    for (XmlReader::Event event; (event = reader.next()) != XmlReader::Event::done;) {
        if (event != XmlReader::Event::start || !reader.is(kPackageRelationships, "Relationship")) continue;
        // A link to a web address or another file leads outside the package.
        if (reader.attribute({}, "TargetMode") == "External") continue;
        found.push_back({reader.attribute({}, "Id").value_or(""), reader.attribute({}, "Type").value_or(""),
                         resolvedTarget(folder, reader.attribute({}, "Target").value_or(""))});
    }
    return found;
}

const Relationship* ofType(const std::vector<Relationship>& relationships, std::string_view typeEnd) {
    const auto found = std::find_if(relationships.begin(), relationships.end(),
                                    [&](const Relationship& r) { return r.type.ends_with(typeEnd); });
    return found == relationships.end() ? nullptr : &*found;
}

void checkLength(const std::string& text, std::string_view where) {
    if (utf16Length(text) > kLongestCell)
        throw WorkbookError(std::string(where) + "超过 " + std::to_string(kLongestCell) +
                            " 个字符，超出了 Excel 一个单元格的上限：工作簿已损坏或不是 Excel 所写");
}

// The text of a string item (<si>, <is>): its <t>, or the <t> of its rich-text runs <r>, but
// not the phonetic guide (<rPh>) above East Asian text. An element's text keeps its blanks
// when xml:space="preserve"; otherwise the blanks around it are XML's, not the cell's.
std::string stringItem(XmlReader& reader) {
    const std::size_t itemDepth = reader.depth();
    std::string text;
    bool inText = false;
    bool preserve = false;
    std::size_t phonetic = 0;  // depth of the open <rPh>, 0 outside one
    std::string piece;
    for (;;) {
        const XmlReader::Event event = reader.next();
        if (event == XmlReader::Event::end && reader.depth() < itemDepth) return text;
        if (event == XmlReader::Event::start && isSheetMl(reader.nameSpace())) {
            if (reader.name() == "rPh" && phonetic == 0) phonetic = reader.depth();
            if (reader.name() == "t" && phonetic == 0) {
                inText = true;
                preserve = reader.attribute(kXmlNamespace, "space") == "preserve";
                piece.clear();
            }
        } else if (event == XmlReader::Event::text && inText) {
            piece += reader.text();
        } else if (event == XmlReader::Event::end) {
            if (reader.depth() < phonetic) phonetic = 0;
            if (inText && reader.name() == "t") {
                text += preserve ? std::string_view(piece) : trimmed(piece);
                inText = false;
            }
        }
    }
}

// "C7" split into its column (from 0) and row.
bool parseCellName(std::string_view name, std::uint32_t& column, std::uint32_t& row) {
    std::size_t letters = 0;
    std::uint64_t value = 0;
    while (letters < name.size() && name[letters] >= 'A' && name[letters] <= 'Z' && letters < 3)
        value = value * 26 + static_cast<unsigned>(name[letters++] - 'A' + 1);
    if (letters == 0 || value > kMostColumns) return false;
    const auto [end, error] = std::from_chars(name.data() + letters, name.data() + name.size(), row);
    if (error != std::errc() || end != name.data() + name.size()) return false;
    column = static_cast<std::uint32_t>(value - 1);
    return true;
}

}  // namespace

std::string columnName(std::uint32_t column) {
    std::string name;
    for (std::uint32_t n = column + 1; n > 0; n = (n - 1) / 26)
        name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
    return name;
}

std::string cellName(std::uint32_t column, std::uint32_t row) { return columnName(column) + std::to_string(row); }

bool looksLikeZip(std::string_view start) { return start.starts_with("PK\x03\x04") || start.starts_with("PK\x05\x06"); }

bool looksLikeCompoundDocument(std::string_view start) {
    return start.starts_with(std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
}

void refuseCompoundDocument(std::string_view bytes) {
    // An encrypted workbook is a compound document whose streams hold the encrypted package;
    // their names are in UTF-16.
    constexpr char16_t kEncrypted[] = u"EncryptedPackage";
    std::string name;
    for (const char16_t c : std::u16string_view(kEncrypted)) name += {static_cast<char>(c), '\0'};
    if (bytes.find(name) != std::string_view::npos)
        throw WorkbookError("工作簿已加密（设了打开密码），读不了：请在 Excel 中去掉密码后另存一份再读");
    throw WorkbookError("这是旧的二进制 Excel 工作簿（.xls），读不了：请在 Excel 中另存为 Excel 工作簿（.xlsx）或 CSV");
}

Workbook::Workbook(std::string bytes) : archive_(std::move(bytes)) {
    const Relationship* document = ofType(relationshipsOf(archive_, ""), "/officeDocument");
    const std::string workbookPart = document != nullptr ? document->target : "xl/workbook.xml";
    const std::vector<Relationship> parts = relationshipsOf(archive_, workbookPart);

    // The sheets in the workbook's order; the one named 工况, else the first.
    const std::string workbookXml = archive_.read(workbookPart);
    XmlReader workbook(workbookXml, workbookPart);
    std::string chosenId;
    bool chosen = false;
    for (XmlReader::Event event; (event = workbook.next()) != XmlReader::Event::done;) {
        if (event != XmlReader::Event::start || !isSheetMl(workbook.nameSpace()) || workbook.name() != "sheet")
            continue;
        const std::string name = workbook.attribute({}, "name").value_or("");
        if (chosen && name != kCasesSheet) continue;
        chosen = true;
        sheetName_ = name;
        for (std::string_view ns : kRelationships) chosenId = workbook.attribute(ns, "id").value_or(chosenId);
        if (name == kCasesSheet) break;
    }
    if (!chosen) damaged(workbookPart + " 中没有工作表");
    const auto sheet =
        std::find_if(parts.begin(), parts.end(), [&](const Relationship& r) { return r.id == chosenId; });
    if (sheet == parts.end()) damaged("找不到工作表“" + sheetName_ + "”的内容");
    if (!sheet->type.ends_with("/worksheet"))
        throw WorkbookError("“" + sheetName_ + "”是图表或对话框，不是工作表：请把工况放在名为“工况”的工作表上");
    sheetPart_ = sheet->target;

    if (const Relationship* strings = ofType(parts, "/sharedStrings")) {
        const std::string xml = archive_.read(strings->target);
        XmlReader reader(xml, strings->target);
        for (XmlReader::Event event; (event = reader.next()) != XmlReader::Event::done;) {
            if (event != XmlReader::Event::start || !isSheetMl(reader.nameSpace()) || reader.name() != "si") continue;
            std::string text = unescaped(stringItem(reader));
            checkLength(text, "共享字符串 " + std::to_string(sharedStrings_.size()) + " ");
            sharedStrings_.push_back(std::move(text));
        }
    }
    sheetXml_ = archive_.read(sheetPart_);
    sheet_.emplace(sheetXml_, sheetPart_);
    findSheetData();
}

void Workbook::findSheetData() {
    for (XmlReader::Event event; (event = sheet_->next()) != XmlReader::Event::done;)
        if (event == XmlReader::Event::start && isSheetMl(sheet_->nameSpace()) && sheet_->name() == "sheetData") {
            sheetDataDepth_ = sheet_->depth();
            return;
        }
    ended_ = true;
}

double Workbook::shareRead() const {
    return sheetXml_.empty() ? 1.0 : static_cast<double>(sheet_->position()) / static_cast<double>(sheetXml_.size());
}

bool Workbook::next(SheetRow& row) {
    XmlReader& reader = *sheet_;
    while (!ended_) {
        const XmlReader::Event event = reader.next();
        if (event == XmlReader::Event::end && reader.depth() < sheetDataDepth_) {
            ended_ = true;  // </sheetData>
            return false;
        }
        if (event != XmlReader::Event::start || !isSheetMl(reader.nameSpace()) || reader.name() != "row") continue;
        const std::optional<std::string> r = reader.attribute({}, "r");
        std::uint64_t number = lastRow_ + std::uint64_t{1};
        if (r) {
            const auto [end, error] = std::from_chars(r->data(), r->data() + r->size(), number);
            if (error != std::errc() || end != r->data() + r->size() || number == 0)
                damaged(sheetPart_ + " 中的行号 " + *r + " 不合格");
        }
        if (number > kMostRows)
            throw WorkbookError("工作表“" + sheetName_ + "”超过 " + std::to_string(kMostRows) +
                                " 行，超出了 Excel 工作表的行数上限：工作簿已损坏或不是 Excel 所写");
        if (number <= lastRow_) damaged(sheetPart_ + " 中第 " + std::to_string(number) + " 行出现在它之后的行后面");
        lastRow_ = static_cast<std::uint32_t>(number);
        row.number = lastRow_;
        row.cells.clear();
        const std::size_t rowDepth = reader.depth();
        for (;;) {
            const XmlReader::Event inRow = reader.next();
            if (inRow == XmlReader::Event::end && reader.depth() < rowDepth) break;
            if (inRow == XmlReader::Event::start && isSheetMl(reader.nameSpace()) && reader.name() == "c")
                readCell(row);
        }
        if (!row.cells.empty()) return true;
    }
    return false;
}

// One <c>, at its start: its place, its type and what it holds.
void Workbook::readCell(SheetRow& row) {
    XmlReader& reader = *sheet_;
    std::uint32_t column = row.cells.empty() ? 0 : row.cells.back().column + 1;
    if (const std::optional<std::string> r = reader.attribute({}, "r")) {
        std::uint32_t cellRow = 0;
        if (!parseCellName(*r, column, cellRow) || cellRow != row.number)
            damaged(sheetPart_ + " 中第 " + std::to_string(row.number) + " 行的单元格名 " + *r + " 不合格");
    }
    if (column >= kMostColumns || (!row.cells.empty() && column <= row.cells.back().column))
        damaged(sheetPart_ + " 中第 " + std::to_string(row.number) + " 行的单元格次序不对");
    const std::string type = reader.attribute({}, "t").value_or("n");
    const std::string name = cellName(column, row.number);

    std::string value;
    std::string inlineText;
    bool hasValue = false;
    bool hasFormula = false;
    bool inValue = false;
    const std::size_t cellDepth = reader.depth();
    for (;;) {
        const XmlReader::Event event = reader.next();
        if (event == XmlReader::Event::end && reader.depth() < cellDepth) break;
        if (event == XmlReader::Event::start && isSheetMl(reader.nameSpace())) {
            if (reader.name() == "v") hasValue = inValue = true;
            if (reader.name() == "f") hasFormula = true;
            if (reader.name() == "is") inlineText = stringItem(reader);
        } else if (event == XmlReader::Event::text && inValue) {
            value += reader.text();
        } else if (event == XmlReader::Event::end && reader.name() == "v") {
            inValue = false;
        }
    }

    Cell cell{column, CellKind::value, {}};
    if (type == "s") {
        std::size_t index = 0;
        const std::string_view digits = trimmed(value);
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        if (!hasValue || error != std::errc() || end != digits.data() + digits.size() || index >= sharedStrings_.size())
            damaged("单元格 " + name + " 指向不存在的共享字符串");
        cell.text = sharedStrings_[index];
    } else if (type == "inlineStr") {
        cell.text = unescaped(std::move(inlineText));
    } else if (hasFormula && (!hasValue || (type != "str" && trimmed(value).empty()))) {
        cell.kind = CellKind::noStoredValue;
    } else if (!hasValue) {
        return;  // formatted, empty
    } else if (type == "str" || type == "d") {
        cell.text = unescaped(std::move(value));
    } else if (type == "b") {
        cell.kind = CellKind::boolean;
        cell.text = trimmed(value) == "1" ? "TRUE" : "FALSE";
    } else if (type == "e") {
        cell.kind = CellKind::error;
        cell.text = trimmed(value);
    } else if (type == "n") {
        if (trimmed(value).empty()) return;
        std::optional<std::string> number = numberText(value);
        if (!number) damaged("单元格 " + name + " 的数 " + value + " 不合格");
        cell.text = std::move(*number);
    } else {
        damaged("单元格 " + name + " 的类型 " + type + " 不认识");
    }
    checkLength(cell.text, "单元格 " + name + " ");
    if (cell.kind == CellKind::value && cell.text.empty()) return;
    row.cells.push_back(std::move(cell));
}

}  // namespace veltrane::workbook
