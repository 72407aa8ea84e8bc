#include "workbook/xml_reader.h"

#include <algorithm>
#include <charconv>

#include "files/text_encoding.h"
#include "runtime/utf8.h"
#include "workbook/workbook_error.h"

namespace veltrane::workbook {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kCdataOpen = "<![CDATA[";

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// What XML 1.0 lets a document hold.
bool isXmlCharacter(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

}  // namespace

XmlReader::XmlReader(std::string_view document, std::string_view part) : document_(document), part_(part) {
    if (document_.starts_with(kByteOrderMark)) at_ = kByteOrderMark.size();
    if (!files::isUtf8Text(document_)) fail("不是 UTF-8 编码的 XML");
}

void XmlReader::fail(const std::string& what) const { damaged(std::string(part_) + " 不是合格的 XML：" + what); }

XmlReader::Event XmlReader::next() {
    if (pendingEnd_) {
        pendingEnd_ = false;
        open_.pop_back();
        std::erase_if(bindings_, [&](const Binding& b) { return b.depth > open_.size(); });
        return Event::end;
    }
    for (;;) {
        if (at_ == document_.size()) {
            if (!open_.empty()) fail("元素 <" + std::string(open_.back()) + "> 没有结束，文件不完整");
            if (!rootSeen_) fail("没有元素");
            return Event::done;
        }
        const std::string_view rest = document_.substr(at_);
        if (rest.starts_with(kCdataOpen) || rest.front() != '<') {
            if (open_.empty()) {
                if (!isSpace(rest.front())) fail("元素之外有文字");
                ++at_;
                continue;
            }
            readText();
            return Event::text;
        }
        if (rest.starts_with("<?") || rest.starts_with("<!--")) {
            skipMarkup();
            continue;
        }
        if (rest.starts_with("<!")) fail("含有文档类型声明或不认识的标记");
        if (rest.starts_with("</")) {
            readEndTag();
            return Event::end;
        }
        readStartTag();
        return Event::start;
    }
}

void XmlReader::skipMarkup() {
    const std::string_view close = document_.substr(at_).starts_with("<?") ? "?>" : "-->";
    const std::size_t end = document_.find(close, at_ + 2);
    if (end == std::string_view::npos) fail("注释或处理指令没有结束");
    at_ = end + close.size();
}

void XmlReader::skipSpace() {
    while (at_ < document_.size() && isSpace(document_[at_])) ++at_;
}

std::string_view XmlReader::readName() {
    const std::size_t start = at_;
    while (at_ < document_.size()) {
        const char c = document_[at_];
        if (isSpace(c) || c == '/' || c == '>' || c == '=' || c == '<' || c == '"' || c == '\'' || c == '&') break;
        ++at_;
    }
    if (at_ == start) fail("缺少名称");
    return document_.substr(start, at_ - start);
}

std::string_view XmlReader::resolve(std::string_view prefix) const {
    if (prefix == "xml") return kXmlNamespace;
    for (auto b = bindings_.rbegin(); b != bindings_.rend(); ++b)
        if (b->prefix == prefix) return b->nameSpace;
    if (!prefix.empty()) fail("前缀 " + std::string(prefix) + " 没有声明名字空间");
    return {};
}

// A qualified name's prefix and local part.
static std::pair<std::string_view, std::string_view> splitName(std::string_view qualified) {
    const std::size_t colon = qualified.find(':');
    if (colon == std::string_view::npos) return {{}, qualified};
    return {qualified.substr(0, colon), qualified.substr(colon + 1)};
}

void XmlReader::readStartTag() {
    ++at_;
    const std::string_view qualified = readName();
    if (open_.empty() && rootSeen_) fail("有不止一个根元素");
    rootSeen_ = true;
    open_.push_back(qualified);
    attributes_.clear();
    for (;;) {
        skipSpace();
        if (at_ == document_.size()) fail("标记 <" + std::string(qualified) + "> 没有结束，文件不完整");
        if (document_[at_] == '>') {
            ++at_;
            break;
        }
        if (document_.substr(at_).starts_with("/>")) {
            at_ += 2;
            pendingEnd_ = true;
            break;
        }
        const std::string_view attribute = readName();
        skipSpace();
        if (at_ == document_.size() || document_[at_] != '=') fail("属性 " + std::string(attribute) + " 缺少 =");
        ++at_;
        skipSpace();
        if (at_ == document_.size() || (document_[at_] != '"' && document_[at_] != '\''))
            fail("属性 " + std::string(attribute) + " 的值没有引号");
        const std::size_t close = document_.find(document_[at_], at_ + 1);
        if (close == std::string_view::npos) fail("属性 " + std::string(attribute) + " 的值没有结束");
        std::string value;
        decode(document_.substr(at_ + 1, close - at_ - 1), value, true);
        at_ = close + 1;
        const auto [prefix, name] = splitName(attribute);
        if (attribute == "xmlns")
            bindings_.push_back({"", std::move(value), open_.size()});
        else if (prefix == "xmlns")
            bindings_.push_back({std::string(name), std::move(value), open_.size()});
        else
            attributes_.push_back({prefix, name, std::move(value)});
    }
    const auto [prefix, name] = splitName(qualified);
    name_ = name;
    nameSpace_ = resolve(prefix);
    for (const Attribute& a : attributes_)
        if (!a.prefix.empty()) resolve(a.prefix);
}

void XmlReader::readEndTag() {
    at_ += 2;
    const std::string_view qualified = readName();
    skipSpace();
    if (at_ == document_.size() || document_[at_] != '>') fail("结束标记 </" + std::string(qualified) + "> 不完整");
    ++at_;
    if (open_.empty() || open_.back() != qualified) fail("结束标记 </" + std::string(qualified) + "> 与开始标记不配对");
    const auto [prefix, name] = splitName(qualified);
    name_ = name;
    nameSpace_ = resolve(prefix);
    open_.pop_back();
    std::erase_if(bindings_, [&](const Binding& b) { return b.depth > open_.size(); });
}

std::optional<std::string> XmlReader::attribute(std::string_view nameSpace, std::string_view name) const {
    for (const Attribute& a : attributes_)
        if (a.name == name && (a.prefix.empty() ? nameSpace.empty() : resolve(a.prefix) == nameSpace)) return a.value;
    return std::nullopt;
}

void XmlReader::readText() {
    text_.clear();
    for (;;) {
        const std::string_view rest = document_.substr(at_);
        if (rest.starts_with(kCdataOpen)) {
            const std::size_t end = document_.find("]]>", at_);
            if (end == std::string_view::npos) fail("CDATA 段没有结束");
            const std::string_view raw = document_.substr(at_ + kCdataOpen.size(), end - at_ - kCdataOpen.size());
            for (std::size_t i = 0; i < raw.size(); ++i)
                if (raw[i] != '\r')
                    text_ += raw[i];
                else if (i + 1 == raw.size() || raw[i + 1] != '\n')
                    text_ += '\n';
            at_ = end + 3;
            continue;
        }
        if (rest.empty() || rest.front() == '<') return;
        const std::size_t end = std::min(document_.find('<', at_), document_.size());
        decode(document_.substr(at_, end - at_), text_, false);
        at_ = end;
    }
}

// Entities and character references decoded, line ends made LF; in an attribute's value every
// blank becomes a space, as XML normalizes it.
void XmlReader::decode(std::string_view raw, std::string& out, bool attribute) const {
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '<') fail("属性值中有 <");
        if (c == '\r') {
            if (i + 1 < raw.size() && raw[i + 1] == '\n') continue;
            out += attribute ? ' ' : '\n';
            continue;
        }
        if (attribute && (c == '\t' || c == '\n')) {
            out += ' ';
            continue;
        }
        if (c != '&') {
            out += c;
            continue;
        }
        const std::size_t semicolon = raw.find(';', i);
        if (semicolon == std::string_view::npos) fail("& 之后没有以 ; 结束的实体");
        const std::string_view entity = raw.substr(i + 1, semicolon - i - 1);
        i = semicolon;
        if (entity == "lt")
            out += '<';
        else if (entity == "gt")
            out += '>';
        else if (entity == "amp")
            out += '&';
        else if (entity == "quot")
            out += '"';
        else if (entity == "apos")
            out += '\'';
        else if (entity.starts_with('#')) {
            const bool hex = entity.starts_with("#x");
            const std::string_view digits = entity.substr(hex ? 2 : 1);
            std::uint32_t code = 0;
            const auto [end, error] =
                std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
            if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || !isXmlCharacter(code))
                fail("字符引用 &" + std::string(entity) + "; 不合格");
            runtime::appendUtf8(code, out);
        } else {
            fail("不认识的实体 &" + std::string(entity) + ";");
        }
    }
}

}  // namespace veltrane::workbook
