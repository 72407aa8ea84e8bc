// Windows: text for a console converted to UTF-16 and handed to WriteConsoleW.

#include <windows.h>

#include <io.h>

#include <algorithm>

#include "files/console.h"
#include "files/streams.h"
#include "files/wide_text.h"

namespace veltrane::files {
namespace {

constexpr unsigned kGbk = 936;
// Old consoles take at most 64 KiB in one call; far less keeps any of them content.
constexpr std::size_t kMostInOneCall = 8192;

// How many of the bytes are whole characters: a character begun in the last bytes waits there
// for the rest of it.
std::size_t wholeCharacters(std::string_view bytes, TextEncoding encoding) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        std::size_t length = 1;
        if (encoding == TextEncoding::Gbk)
            length = lead >= 0x81 && lead <= 0xFE ? 2 : 1;
        else
            length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (at + length > bytes.size()) break;
        at += length;
    }
    return at;
}

bool isHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }

}  // namespace

Status ConsoleSink::write(std::string_view bytes) {
    pending_.append(bytes);
    const std::size_t whole = wholeCharacters(pending_, encoding_);
    const Status shown = show(std::string_view(pending_).substr(0, whole));
    pending_.erase(0, whole);
    return shown;
}

Status ConsoleSink::flush() {
    const Status shown = show(pending_);
    pending_.clear();
    return shown;
}

Status ConsoleSink::show(std::string_view bytes) {
    const unsigned codePage = encoding_ == TextEncoding::Gbk ? kGbk : CP_UTF8;
    const std::wstring wide = wideFromCodePage(codePage, bytes, Conversion::lenient).value_or(std::wstring());
    std::wstring_view rest = wide;
    while (!rest.empty()) {
        // A character outside the basic plane stays in one piece.
        std::size_t piece = std::min(rest.size(), kMostInOneCall);
        if (piece < rest.size() && isHighSurrogate(rest[piece - 1])) --piece;
        if (!writer_(rest.substr(0, piece))) return FileError{FileFailure::streamWriteFailed, name_, {}};
        rest.remove_prefix(piece);
    }
    return {};
}

std::optional<ConsoleSink> consoleOf(std::FILE* stream, std::string name) {
    if (!isTerminal(stream)) return std::nullopt;
    const auto console = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    const auto writeConsole = [console](std::wstring_view text) {
        while (!text.empty()) {
            DWORD written = 0;
            if (!WriteConsoleW(console, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
                written == 0)
                return false;
            text.remove_prefix(written);
        }
        return true;
    };
    return ConsoleSink(writeConsole, std::move(name));
}

}  // namespace veltrane::files
