#include "win32/window_fonts.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "win32/device_context.h"
#include "win32/wide_text.h"

namespace veltrane::win32 {
namespace {

// Every character the window's captions show.
std::wstring captionCharacters() {
    std::wstring characters;
    for (const ui::ControlDescription& control : ui::form1Description()) characters += widen(control.caption);
    return characters;
}

LOGFONTW fontQuery(std::wstring_view face, int charset) {
    LOGFONTW query{};
    query.lfCharSet = static_cast<BYTE>(charset);
    face.copy(query.lfFaceName, LF_FACESIZE - 1);
    return query;
}

int CALLBACK collectFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM faces) {
    reinterpret_cast<std::vector<std::wstring>*>(faces)->emplace_back(font->lfFaceName);
    return 1;
}

// Installed faces with this character set; all of them for an empty face.
std::vector<std::wstring> installedFaces(std::wstring_view face, int charset) {
    std::vector<std::wstring> faces;
    LOGFONTW query = fontQuery(face, charset);
    const ScreenDc screen;
    EnumFontFamiliesExW(screen.get(), &query, collectFace, reinterpret_cast<LPARAM>(&faces), 0);
    return faces;
}

bool drawsAll(std::wstring_view face, int charset, const std::wstring& characters) {
    LOGFONTW query = fontQuery(face, charset);
    const UniqueFont font(CreateFontIndirectW(&query));
    return drawsEvery(font.get(), characters);
}

std::wstring chooseFace(const std::wstring& face, int charset) {
    if (!installedFaces(face, charset).empty()) return face;
    const std::wstring characters = captionCharacters();
    for (const std::wstring& candidate : installedFaces(L"", charset))
        if (candidate.front() != L'@' && drawsAll(candidate, charset, characters)) return candidate;
    return face;  // nothing better: the system's font mapper chooses
}

// The choice is made once for each face: fonts are made again at every change of resolution.
const std::wstring& faceToUse(const ui::FontDescription& description) {
    static std::map<std::pair<std::wstring, int>, std::wstring> chosen;
    const auto key = std::make_pair(widen(description.face), description.charset);
    auto found = chosen.find(key);
    if (found == chosen.end()) found = chosen.emplace(key, chooseFace(key.first, key.second)).first;
    return found->second;
}

UniqueFont createFont(const ui::FontDescription& description, int pixelHeight) {
    LOGFONTW font{};
    font.lfHeight = -pixelHeight;  // negative: the height of the characters, not of the cell
    font.lfWeight = description.weight;
    font.lfItalic = description.italic;
    font.lfUnderline = description.underline;
    font.lfStrikeOut = description.strikeout;
    font.lfCharSet = static_cast<BYTE>(description.charset);
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    faceToUse(description).copy(font.lfFaceName, LF_FACESIZE - 1);
    return UniqueFont(CreateFontIndirectW(&font));
}

int pixelHeightOf(const ui::FontDescription& description, int dpi) {
    return static_cast<int>(std::lround(description.points * dpi / 72.0));
}

int lineHeightOf(HFONT font) {
    const ScreenDc screen;
    const Selection selected(screen.get(), font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen.get(), &metrics);
    return metrics.tmHeight;
}

}  // namespace

bool drawsEvery(HFONT font, std::wstring_view characters) {
    const ScreenDc screen;
    const Selection selected(screen.get(), font);
    std::vector<WORD> glyphs(characters.size());
    const DWORD found = GetGlyphIndicesW(screen.get(), characters.data(), static_cast<int>(characters.size()),
                                         glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
    return found == characters.size() && std::find(glyphs.begin(), glyphs.end(), 0xFFFF) == glyphs.end();
}

UniqueFont createDescribedFont(const ui::FontDescription& description, int dpi) {
    return createFont(description, pixelHeightOf(description, dpi));
}

UniqueFont createWindowFont(int dpi) {
    const int lineLimit = MulDiv(ui::kWindowFontLineLimit, dpi, 96);
    int pixelHeight = pixelHeightOf(ui::kWindowFont, dpi);
    UniqueFont font = createFont(ui::kWindowFont, pixelHeight);
    while (pixelHeight > 1 && lineHeightOf(font.get()) > lineLimit) font = createFont(ui::kWindowFont, --pixelHeight);
    return font;
}

}  // namespace veltrane::win32
