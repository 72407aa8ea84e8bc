#include "batch/csv_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "batch/run_error.h"
#include "files/memory_streams.h"

namespace veltrane::batch {
namespace {

struct ReadRecord {
    std::vector<std::string> values;
    std::string text;
    std::uint64_t line;
    friend bool operator==(const ReadRecord&, const ReadRecord&) = default;
};

std::vector<ReadRecord> readAll(const std::string& input, char delimiter, std::size_t piece,
                                std::optional<TextEncoding> encoding = std::nullopt,
                                std::size_t longestRecord = kLongestRecord) {
    files::MemorySource source(input, piece);
    CsvReader reader(source, delimiter, encoding, longestRecord);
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
        {"CR line ends", "a,b\r1,2\r", ',', {{{"a", "b"}, "a,b", 1}, {{"1", "2"}, "1,2", 2}}},
        {"a lone CR ends a line", "a\rb,c\n", ',', {{{"a"}, "a", 1}, {{"b", "c"}, "b,c", 2}}},
        {"CR after a closing quote", "a\n\"x\"\rb\n", ',', {{{"a"}, "a", 1}, {{"x"}, "\"x\"", 2}, {{"b"}, "b", 3}}},
        {"last line ends in CR, quoted or not", "\"a\"\r\"b\"\r", ',', {{{"a"}, "\"a\"", 1}, {{"b"}, "\"b\"", 2}}},
        {"CRs inside quotes count as lines",
         "\"one\rtwo\rthree\",x\r\"\"\r\r\ry\r",
         ',',
         {{{"one\rtwo\rthree", "x"}, "\"one\rtwo\rthree\",x", 1}, {{""}, "\"\"", 4}, {{"y"}, "y", 7}}},
        {"every line end in one file",
         "a\r\nb\rc\nd",
         ',',
         {{{"a"}, "a", 1}, {{"b"}, "b", 2}, {{"c"}, "c", 3}, {{"d"}, "d", 4}}},
        {"tabs", "a\tb,c\n\"x\ty\"\t2\n", '\t', {{{"a", "b,c"}, "a\tb,c", 1}, {{"x\ty", "2"}, "\"x\ty\"\t2", 2}}},
        {"nothing", "", ',', {}},
        {"only a byte-order mark", "\xEF\xBB\xBF", ',', {}},
    };
    for (const WellFormed& c : cases)
        for (std::size_t piece : kPieces)
            EXPECT_EQ(readAll(c.input, c.delimiter, piece), c.records) << c.what << ", pieces of " << piece;
}

TEST(CsvReader, TellsTheByteOrderMark) {
    for (const auto& [input, expected] : {std::pair{"\xEF\xBB\xBF"
                                                    "a\n",
                                                    true},
                                          std::pair{"a\n", false},
                                          std::pair{"\xEF\xBB"
                                                    "a\n",
                                                    false}}) {
        files::MemorySource source(input, 1);
        CsvReader reader(source, ',');
        Record record;
        ASSERT_TRUE(reader.next(record));
        EXPECT_EQ(reader.hadByteOrderMark(), expected) << input;
    }
}

TEST(CsvReader, TellsHowEachLineEnds) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"a\nb\r\nc\rd", {"\n", "\r\n", "\r", ""}},
        {"\"a\"\r\n\"b\"\r", {"\r\n", "\r"}},
        {"\"a\"\r\r\nb\n", {"\r", "\n"}},
    };
    for (const auto& [input, lineEnds] : cases) {
        for (std::size_t piece : kPieces) {
            files::MemorySource source(input, piece);
            CsvReader reader(source, ',');
            Record record;
            std::vector<std::string> read;
            while (reader.next(record)) read.emplace_back(record.lineEnd);
            EXPECT_EQ(read, lineEnds) << input << ", pieces of " << piece;
        }
    }
}

// Case names as the Chinese editions of the spreadsheet programs save them, in GBK.
constexpr const char* kDamGbk = "\xCD\xC1\xCA\xAF\xB0\xD3";  // 土石坝
constexpr const char* kDamUtf8 = "土石坝";

struct Encoded {
    const char* what;
    std::string input;
    std::optional<TextEncoding> asked;
    TextEncoding encoding;
    std::vector<std::string> names;  // the first field of each record
};

TEST(CsvReader, ReadsUtf8AndGbk) {
    const std::string ascii = "name,x\nA,1\n";
    const std::string gbk = std::string("name,x\r") + kDamGbk + ",1\r\"" + kDamGbk + ",\"\"B\"\"\",2\r";
    const std::string utf8 = std::string("name,x\n") + kDamUtf8 + ",1\n";
    // The first megabyte all ASCII, and GBK after it: GBK when asked for.
    const std::string lateGbk = "name\n" + std::string(1 << 20, 'a') + "\n" + kDamGbk + "\n";
    const std::vector<Encoded> cases = {
        {"ASCII", ascii, std::nullopt, TextEncoding::Utf8, {"name", "A"}},
        {"ASCII as GBK", ascii, TextEncoding::Gbk, TextEncoding::Gbk, {"name", "A"}},
        {"UTF-8", utf8, std::nullopt, TextEncoding::Utf8, {"name", kDamUtf8}},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + utf8, std::nullopt, TextEncoding::Utf8, {"name", kDamUtf8}},
        {"GBK, CR line ends", gbk, std::nullopt, TextEncoding::Gbk, {"name", kDamGbk, std::string(kDamGbk) + ",\"B\""}},
        {"GBK as asked", gbk, TextEncoding::Gbk, TextEncoding::Gbk, {"name", kDamGbk, std::string(kDamGbk) + ",\"B\""}},
        {"GBK euro sign",
         "\x80"
         "1\n",
         std::nullopt,
         TextEncoding::Gbk,
         {"\x80"
          "1"}},
        {"GBK after an ASCII megabyte",
         lateGbk,
         TextEncoding::Gbk,
         TextEncoding::Gbk,
         {"name", std::string(1 << 20, 'a'), kDamGbk}},
    };
    for (const Encoded& c : cases) {
        for (std::size_t piece : {std::size_t{3}, std::string::npos}) {
            if (piece != std::string::npos && c.input.size() > 1000) continue;
            files::MemorySource source(c.input, piece);
            CsvReader reader(source, ',', c.asked);
            Record record;
            std::string scratch;
            std::vector<std::string> names;
            while (reader.next(record)) names.emplace_back(fieldValue(record.text, record.fields[0], scratch));
            EXPECT_EQ(reader.encoding(), c.encoding) << c.what;
            EXPECT_EQ(names, c.names) << c.what;
        }
    }
}

// The encoding is told from the first buffer full of text; a character that the buffer's end
// cuts in two is no sign against GBK.
TEST(CsvReader, TellsGbkFromAStartThatEndsInsideACharacter) {
    // 7 bytes, then five characters of which the last straddles the first 16 bytes.
    const std::string input = std::string("x,") + kDamGbk + "\n" + kDamGbk + "\xB0\xD3\xB0\xD3\n";
    files::MemorySource source(input);
    CsvReader reader(source, ',', std::nullopt, 16);
    Record record;
    while (reader.next(record)) {
    }
    EXPECT_EQ(reader.encoding(), TextEncoding::Gbk);
}

TEST(CsvReader, SaysWhatTextItCannotRead) {
    using namespace std::string_literals;
    const std::string utf16 =
        "\x00H\x00"
        "1\x00,\x00x\x00\n"s;
    const std::vector<std::tuple<std::string, std::optional<TextEncoding>, std::string>> cases = {
        {"\xFF\xFE"
         "H\x00"
         "1\x00\n\x00"
         "\x00\xD8\n\x00"s,
         std::nullopt, "第 2 行：不是合格的 UTF-16 编码的文字"},
        {"\xFE\xFF" + utf16, TextEncoding::Gbk, "输入以 UTF-16 的字节顺序标记开头，不是 GBK"},
        {"H" + utf16.substr(1), std::nullopt, "输入含有零字节"},
        {"PK\x03\x04\x14\x00\x06\x00"s, std::nullopt, "输入含有零字节"},
        {"a\n" + std::string(kDamGbk) + "\n", TextEncoding::Utf8, "第 2 行：不是 UTF-8 编码的文字，像是 GBK"},
        {"a\n" + std::string(1 << 20, 'a') + "\n" + kDamGbk + "\n", std::nullopt,
         "第 3 行：不是 UTF-8 编码的文字，像是 GBK"},
        {std::string(kDamGbk) + "\n\xE2\x82\xAC\n", std::nullopt, "第 2 行：不是 GBK 编码的文字，像是 UTF-8"},
        {"caf\xE9,1\n", std::nullopt, "第 1 行：既不是 UTF-8 也不是 GBK 编码的文字"},
        {"a\n\"b\ncaf\xE9,\"\n", std::nullopt, "第 2 行：既不是 UTF-8 也不是 GBK 编码的文字"},
        {"a\n" + std::string(1 << 20, 'a') + "\nb\x00\n"s, std::nullopt, "第 3 行：既不是 UTF-8 也不是 GBK 编码的文字"},
        {"\xEF\xBB\xBF"
         "a\n",
         TextEncoding::Gbk, "输入以 UTF-8 的字节顺序标记开头，不是 GBK"},
    };
    for (const auto& [input, asked, message] : cases) {
        try {
            readAll(input, ',', std::string::npos, asked);
            ADD_FAILURE() << "accepted: " << input.substr(0, 40);
        } catch (const RunError& error) {
            EXPECT_EQ(std::string(error.what()).rfind(message, 0), 0u) << error.what();
        }
    }
}

// Past the longest record the reader stops, and says whether a quote was left open or the
// record is simply that long; just below it, it reads on.
TEST(CsvReader, StopsAtTheLongestRecord) {
    const std::vector<std::pair<std::string, std::string>> tooLong = {
        {"a\r\n\"open,1\r\n2,3\r\n" + std::string(64, 'x'),
         "第 2 行：引号未闭合：这个带引号的字段超过 64 字节 仍未结束"},
        {"a\nb\n" + std::string(65, 'x') + "\n", "第 3 行：这条记录超过 64 字节，超出了一条记录的长度上限"},
        {"a\n\"x\ny\"," + std::string(60, 'x') + "\n", "第 2 行：这条记录超过 64 字节"},
        {"a\n" + std::string(kMostFields, ',') + "\n", "第 2 行：一条记录超过 65536 个字段"},
    };
    for (const auto& [input, message] : tooLong) {
        for (std::size_t piece : kPieces) {
            const std::size_t longest = input.size() > 1000 ? kLongestRecord : 64;
            try {
                readAll(input, ',', piece, std::nullopt, longest);
                ADD_FAILURE() << "accepted: " << input.substr(0, 40);
            } catch (const RunError& error) {
                EXPECT_EQ(std::string(error.what()).rfind(message, 0), 0u) << error.what() << ", pieces of " << piece;
            }
        }
    }
    const std::vector<std::pair<std::string, std::size_t>> longest = {
        {"a\n" + std::string(63, 'x') + "\n", 64},
        {"a\n" + std::string(62, 'x') + "\r\n", 64},
        {"a\n\"" + std::string(61, 'x') + "\"\n", 64},
        {"a\n" + std::string(kMostFields - 1, ','), kLongestRecord},
    };
    for (const auto& [input, limit] : longest)
        for (std::size_t piece : kPieces)
            EXPECT_EQ(readAll(input, ',', piece, std::nullopt, limit).size(), 2u) << input.substr(0, 40);
}

TEST(CsvReader, NamesTheLineOfMalformedText) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a,b\n\"open,1\n2,3\n", "第 2 行：引号未闭合"},
        {"a,b\n1,x\"y\n", "第 2 行：没有用引号括起的字段中出现了引号"},
        {"a\n\"x\"y\n", "第 2 行：右引号之后只能是分隔符或行尾"},
        {"a\n\"multi\nline\"\n\"x\" \n", "第 4 行：右引号之后"},
        {"a\r\"multi\rline\"\r\"x\" \r", "第 4 行：右引号之后"},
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
