#pragma once
// A pull reader of the XML a spreadsheet program writes into a workbook: elements with their
// attributes, names resolved through the namespace prefixes in scope, text with the five
// named entities and character references decoded, CDATA sections, comments and processing
// instructions passed over. A document type declaration is refused (its entities could
// multiply the text without bound), and so is every fault of well-formedness it meets:
// WorkbookError names the part.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltrane::workbook {

inline constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";

class XmlReader {
public:
    enum class Event { start, end, text, done };

    // The part's UTF-8 text, which must outlive the reader; part names it in reasons.
    XmlReader(std::string_view document, std::string_view part);

    Event next();

    // The element just started or ended.
    std::string_view name() const { return name_; }  // without its prefix
    std::string_view nameSpace() const { return nameSpace_; }
    bool is(std::string_view nameSpace, std::string_view name) const {
        return name_ == name && nameSpace_ == nameSpace;
    }
    // An attribute of the element just started, decoded; none when it has no such attribute.
    // An attribute without a prefix is in no namespace.
    std::optional<std::string> attribute(std::string_view nameSpace, std::string_view name) const;
    // The text just read (a run of characters and CDATA between two tags), decoded.
    const std::string& text() const { return text_; }
    // How many elements are open, the one just started included.
    std::size_t depth() const { return open_.size(); }
    // How far the reader is, in bytes of the document.
    std::size_t position() const { return at_; }

    // A fault of this part, worded for the engineer.
    [[noreturn]] void fail(const std::string& what) const;

private:
    struct Binding {
        std::string prefix;
        std::string nameSpace;
        std::size_t depth;  // of the element that declares it
    };
    struct Attribute {
        std::string_view prefix;
        std::string_view name;
        std::string value;
    };
    void readStartTag();
    void readEndTag();
    void readText();
    void skipMarkup();
    std::string_view readName();
    void skipSpace();
    void decode(std::string_view raw, std::string& out, bool attribute) const;
    std::string_view resolve(std::string_view prefix) const;

    std::string_view document_;
    std::string_view part_;
    std::size_t at_ = 0;
    std::vector<std::string_view> open_;  // qualified names of the open elements
    std::vector<Binding> bindings_;
    std::vector<Attribute> attributes_;
    std::string_view name_;
    std::string_view nameSpace_;
    std::string text_;
    bool pendingEnd_ = false;  // an empty-element tag: its end comes next
    bool rootSeen_ = false;
};

}  // namespace veltrane::workbook
