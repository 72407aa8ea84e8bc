#pragma once
// The two encodings a case table comes in: UTF-8, and GBK (code page 936), in which the
// Chinese editions of the spreadsheet programs save "CSV". Both keep ASCII as it is and use
// no byte below 0x40 inside a Chinese character, so delimiters, quotes and line ends read
// the same in either, and the table's own text passes through untouched.

#include <optional>
#include <string>
#include <string_view>

namespace veltrane::files {

enum class TextEncoding { Utf8, Gbk };

// Printable text needs no encoding at all: every byte is ASCII, and none is zero.
bool isPlainAscii(std::string_view text);
// How many of the text's first bytes are well-formed text in the encoding, without a zero
// byte (no table has one; UTF-16 text is full of them).
std::size_t utf8Length(std::string_view text);
std::size_t gbkLength(std::string_view text);
inline bool isUtf8Text(std::string_view text) { return utf8Length(text) == text.size(); }
inline bool isGbkText(std::string_view text) { return gbkLength(text) == text.size(); }

// A table's encoding from its first bytes: UTF-8 when they are well-formed UTF-8 (plain ASCII
// is), otherwise GBK when they are well-formed GBK. When they are neither, the one that
// reads further into them, so that the reader names the line where the other one begins.
TextEncoding guessEncoding(std::string_view firstBytes);

// The conversion itself, by the platform's own tables for code page 936 (gbk_posix.cpp,
// gbk_windows.cpp); none when the text has a character GBK does not have.
std::optional<std::string> gbkFromUtf8(std::string_view utf8);
// And back. A byte pair the code page leaves unassigned, or a byte that begins no character,
// becomes one U+FFFD, and the rest of the text still reads.
std::string utf8FromGbk(std::string_view gbk);

}  // namespace veltrane::files
