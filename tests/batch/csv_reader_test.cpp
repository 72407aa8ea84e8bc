#include "batch/csv_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/run_error.h"
#include "tests/batch/memory_streams.h"

namespace veltrane::batch {
namespace {

using testing::StringSource;

struct ReadRecord {
    std::vector<std::string> values;
    std::string text;
    std::uint64_t line;
    friend bool operator==(const ReadRecord&, const ReadRecord&) = default;
};

std::vector<ReadRecord> readAll(const std::string& input, char delimiter, std::size_t piece) {
    StringSource source(input, piece);
    CsvReader reader(source, delimiter);
    Record record;
    std::string scratch;
    std::vector<ReadRecord> records;
    while (reader.next(record)) {
        ReadRecord& read = records.emplace_back();
        for (const FieldSpan& field : record.fields) read.values.emplace_back(fieldValue(record.text, field, scratch));
        read.text = record.text;
        read.line = record.line;
    }
    return records;
}

// Pieces of one byte put every boundary between refills: inside quotes, between "\r" and
// "\n", between the two quotes of a pair, inside the byte-order mark.
constexpr std::size_t kPieces[] = {1, 2, 3, 5, std::string::npos};

struct WellFormed {
    const char* what;
    std::string input;
    char delimiter;
    std::vector<ReadRecord> records;
};

TEST(CsvReader, ReadsWhatRfc4180Writes) {
    const std::vector<WellFormed> cases = {
        {"LF", "a,b\n1,2\n", ',', {{{"a", "b"}, "a,b", 1}, {{"1", "2"}, "1,2", 2}}},
        {"CRLF", "a,b\r\n1,2\r\n", ',', {{{"a", "b"}, "a,b", 1}, {{"1", "2"}, "1,2", 2}}},
        {"no final line ending", "a,b\n1,2", ',', {{{"a", "b"}, "a,b", 1}, {{"1", "2"}, "1,2", 2}}},
        {"no final line ending after CR", "a,b\r\n1,2\r", ',', {{{"a", "b"}, "a,b", 1}, {{"1", "2"}, "1,2", 2}}},
        {"quotes, doubled quotes, delimiter and line breaks inside quotes",
         "name,x\n\"Dam, \"\"A\"\"\",1\n\"two\r\nlines\",2\n3,\"\"\n",
         ',',
         {{{"name", "x"}, "name,x", 1},
          {{"Dam, \"A\"", "1"}, "\"Dam, \"\"A\"\"\",1", 2},
          {{"two\r\nlines", "2"}, "\"two\r\nlines\",2", 3},
          {{"3", ""}, "3,\"\"", 5}}},
        {"quoted last field before CRLF", "\"a\"\r\n\"b\"", ',', {{{"a"}, "\"a\"", 1}, {{"b"}, "\"b\"", 2}}},
        {"empty fields", ",\n,,\n", ',', {{{"", ""}, ",", 1}, {{"", "", ""}, ",,", 2}}},
        {"blank lines skipped, still counted", "a\n\n\r\nb\n\n", ',', {{{"a"}, "a", 1}, {{"b"}, "b", 4}}},
        {"byte-order mark", "\xEF\xBB\xBFH1,x\n", ',', {{{"H1", "x"}, "H1,x", 1}}},
        {"a lone CR is text", "a\rb,c\n", ',', {{{"a\rb", "c"}, "a\rb,c", 1}}},
        {"tabs", "a\tb,c\n\"x\ty\"\t2\n", '\t', {{{"a", "b,c"}, "a\tb,c", 1}, {{"x\ty", "2"}, "\"x\ty\"\t2", 2}}},
        {"nothing", "", ',', {}},
        {"only a byte-order mark", "\xEF\xBB\xBF", ',', {}},
    };
    for (const WellFormed& c : cases)
        for (std::size_t piece : kPieces)
            EXPECT_EQ(readAll(c.input, c.delimiter, piece), c.records) << c.what << ", pieces of " << piece;
}

TEST(CsvReader, TellsTheByteOrderMark) {
    for (const auto& [input, expected] : {std::pair{"\xEF\xBB\xBF" "a\n", true}, std::pair{"a\n", false},
                                          std::pair{"\xEF\xBB" "a\n", false}}) {
        StringSource source(input, 1);
        CsvReader reader(source, ',');
        Record record;
        ASSERT_TRUE(reader.next(record));
        EXPECT_EQ(reader.hadByteOrderMark(), expected) << input;
    }
}

TEST(CsvReader, NamesTheLineOfMalformedText) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a,b\n\"open,1\n2,3\n", "第 2 行：引号未闭合"},
        {"a,b\n1,x\"y\n", "第 2 行：没有用引号括起的字段中出现了引号"},
        {"a\n\"x\"y\n", "第 2 行：右引号之后只能是分隔符或行尾"},
        {"a\n\"multi\nline\"\n\"x\" \n", "第 4 行：右引号之后"},
        {"a\n\"x\"\rb\n", "第 2 行：右引号之后"},
    };
    for (const auto& [input, message] : cases) {
        for (std::size_t piece : kPieces) {
            try {
                readAll(input, ',', piece);
                ADD_FAILURE() << "accepted: " << input;
            } catch (const RunError& error) {
                EXPECT_EQ(std::string(error.what()).rfind(message, 0), 0u) << error.what() << " for " << input;
            }
        }
    }
}

}  // namespace
}  // namespace veltrane::batch
