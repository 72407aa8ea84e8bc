// A cell's text as a spreadsheet program escapes it: the named entities and character
// references decoded, in text and in attributes; a reference to no character refused.
#include "workbook/xml_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "workbook/workbook_error.h"

namespace veltrane::workbook {
namespace {

// The text of <t>…</t> and its attribute a, decoded.
std::pair<std::string, std::string> decoded(const std::string& escaped) {
    const std::string document = "<t a=\"" + escaped + "\">" + escaped + "</t>";
    XmlReader reader(document, "xl/sharedStrings.xml");
    EXPECT_EQ(reader.next(), XmlReader::Event::start);
    std::string attribute = reader.attribute("", "a").value_or("(none)");
    EXPECT_EQ(reader.next(), XmlReader::Event::text);
    return {reader.text(), attribute};
}

TEST(XmlReader, CharacterReferencesOfEveryLengthAndTheNamedEntities) {
    const struct {
        const char* escaped;
        const char* text;
    } cases[] = {
        {"&#65;&#x42;", "AB"},
        {"&#176;C", "°C"},                                       // two bytes
        {"&#x575D;&#22365;", "坝坝"},                            // three, hexadecimal and decimal
        {"&#x1F4A7;", "\xF0\x9F\x92\xA7"},                       // four: beyond the basic plane
        {"&#xFFFD;&#x10FFFF;", "\xEF\xBF\xBD\xF4\x8F\xBF\xBF"},  // the last of three and of four bytes
        {"H1 &lt; Hd &amp;&amp; &quot;&apos;&gt;", "H1 < Hd && \"'>"},
    };
    for (const auto& c : cases) {
        const auto [text, attribute] = decoded(c.escaped);
        EXPECT_EQ(text, c.text) << c.escaped;
        EXPECT_EQ(attribute, c.text) << c.escaped;
    }
}

TEST(XmlReader, AReferenceToNoCharacterIsRefusedNamingIt) {
    for (const char* reference : {"&#xD800;", "&#x110000;", "&#0;", "&#;", "&#x;", "&#12a;", "&#-5;", "&nbsp;"}) {
        const std::string document = std::string("<t>") + reference + "</t>";
        XmlReader reader(document, "xl/sharedStrings.xml");
        try {
            while (reader.next() != XmlReader::Event::done) {
            }
            ADD_FAILURE() << reference << " was taken";
        } catch (const WorkbookError& error) {
            EXPECT_NE(std::string(error.what()).find(reference), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace veltrane::workbook
