// The executable read the way the shell reads it: its version block through the version
// API, its icon group and images through the resource API, its headers from the file.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ui/window_description.h"
#include "win32/wide_text.h"

namespace veltrane::win32 {
namespace {

// The program's file, in the folder the test runs in.
std::wstring programFile() { return widen(ui::kInternalName) + L".exe"; }

class VersionBlockTest : public ::testing::Test {
protected:
    void SetUp() override {
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeW(programFile().c_str(), &ignored);
        ASSERT_GT(size, 0u) << "no version block";
        block_.resize(size);
        ASSERT_TRUE(GetFileVersionInfoW(programFile().c_str(), 0, size, block_.data()));
    }

    std::wstring stringValue(const std::wstring& key) {
        void* value = nullptr;
        UINT length = 0;
        const std::wstring path = L"\\StringFileInfo\\080404B0\\" + key;
        if (!VerQueryValueW(block_.data(), path.c_str(), &value, &length) || length == 0) return L"(missing)";
        return std::wstring(static_cast<const wchar_t*>(value));
    }

    std::vector<BYTE> block_;
};

TEST_F(VersionBlockTest, FixedPartIsVersion1ForA32BitApplication) {
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block_.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0u);
    EXPECT_EQ(fixed->dwFileFlagsMask, 0u);
    EXPECT_EQ(fixed->dwFileFlags, 0u);
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS__WINDOWS32));
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    EXPECT_EQ(fixed->dwFileSubtype, 0u);
    EXPECT_EQ(fixed->dwFileDateMS, 0u);
    EXPECT_EQ(fixed->dwFileDateLS, 0u);
}

TEST_F(VersionBlockTest, TranslationIsChinesePrcInUnicode) {
    WORD* translation = nullptr;
    UINT length = 0;
    ASSERT_TRUE(
        VerQueryValueW(block_.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length));
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(translation[0], 0x0804);
    EXPECT_EQ(translation[1], 1200);
}

TEST_F(VersionBlockTest, StringsAreTheNamesOfTheProgram) {
    EXPECT_NE(stringValue(L"CompanyName"), L"(missing)");
    EXPECT_EQ(stringValue(L"ProductName"), L"Veltrane");
    EXPECT_EQ(stringValue(L"FileVersion"), L"1.00");
    EXPECT_EQ(stringValue(L"ProductVersion"), L"1.00");
    EXPECT_EQ(stringValue(L"InternalName"), L"Veltrane程序1.1版本");
    EXPECT_EQ(stringValue(L"OriginalFilename"), L"Veltrane程序1.1版本.exe");
}

// The block's own layout, which the version API does not show: each entry is a length, a
// value length, a type, a key and then its children, each on a 4-byte boundary.
struct Entry {
    const BYTE* start;
    WORD length;
    WORD valueLength;
    std::wstring key;
    const BYTE* children;  // after the key and the value
};

Entry entryAt(const BYTE* start) {
    Entry entry{start, 0, 0, {}, nullptr};
    std::memcpy(&entry.length, start, 2);
    std::memcpy(&entry.valueLength, start + 2, 2);
    WORD type = 0;
    std::memcpy(&type, start + 4, 2);
    const auto* key = reinterpret_cast<const wchar_t*>(start + 6);
    entry.key = key;
    auto aligned = [start](std::size_t offset) { return start + ((offset + 3) & ~std::size_t{3}); };
    const BYTE* value = aligned(6 + (entry.key.size() + 1) * 2);
    entry.children = aligned(static_cast<std::size_t>(value - start) + entry.valueLength * (type == 1 ? 2u : 1u));
    return entry;
}

std::vector<Entry> childrenOf(const Entry& parent) {
    std::vector<Entry> children;
    for (const BYTE* at = parent.children; at < parent.start + parent.length;) {
        children.push_back(entryAt(at));
        at += (children.back().length + 3) & ~3;
    }
    return children;
}

TEST_F(VersionBlockTest, TranslationStandsAheadOfOneTableOfExactlySixStrings) {
    const Entry root = entryAt(block_.data());
    EXPECT_EQ(root.key, L"VS_VERSION_INFO");
    const std::vector<Entry> blocks = childrenOf(root);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].key, L"VarFileInfo");
    EXPECT_EQ(blocks[1].key, L"StringFileInfo");
    const std::vector<Entry> tables = childrenOf(blocks[1]);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].key, L"080404B0");
    std::vector<std::wstring> keys;
    for (const Entry& string : childrenOf(tables[0])) keys.push_back(string.key);
    const std::vector<std::wstring> expected{L"CompanyName",    L"ProductName",  L"FileVersion",
                                             L"ProductVersion", L"InternalName", L"OriginalFilename"};
    EXPECT_EQ(keys, expected);
}

class ProgramResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        module_ =
            LoadLibraryExW(programFile().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_TRUE(module_);
    }
    void TearDown() override { FreeLibrary(module_); }

    std::vector<BYTE> resource(LPCWSTR type, int id, WORD language) {
        HRSRC found = FindResourceExW(module_, type, MAKEINTRESOURCEW(id), language);
        if (!found) return {};
        const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module_, found)));
        return std::vector<BYTE>(bytes, bytes + SizeofResource(module_, found));
    }

    // FindResourceEx falls back on another language; the list of languages does not.
    std::vector<WORD> languagesOf(LPCWSTR type, int id) {
        std::vector<WORD> languages;
        EnumResourceLanguagesW(module_, type, MAKEINTRESOURCEW(id), collectLanguage,
                               reinterpret_cast<LONG_PTR>(&languages));
        return languages;
    }

    static BOOL CALLBACK collectLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR languages) {
        reinterpret_cast<std::vector<WORD>*>(languages)->push_back(language);
        return TRUE;
    }

    HMODULE module_ = nullptr;
};

#pragma pack(push, 2)
struct GroupIconRow {
    BYTE width, height, colours, reserved;
    WORD planes, bitsPerPixel;
    DWORD bytes;
    WORD imageId;
};
#pragma pack(pop)
static_assert(sizeof(GroupIconRow) == 14);

TEST_F(ProgramResourcesTest, IconGroupListsItsThreeImagesInOrder) {
    const WORD neutral = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);
    EXPECT_EQ(languagesOf(RT_GROUP_ICON, 1), std::vector<WORD>{neutral});
    const std::vector<BYTE> group = resource(RT_GROUP_ICON, 1, neutral);
    ASSERT_EQ(group.size(), 6u + 3 * sizeof(GroupIconRow));
    const WORD header[3] = {WORD(group[0] | group[1] << 8), WORD(group[2] | group[3] << 8),
                            WORD(group[4] | group[5] << 8)};
    EXPECT_EQ(header[0], 0);  // reserved
    EXPECT_EQ(header[1], 1);  // icons
    EXPECT_EQ(header[2], 3);

    const std::array<GroupIconRow, 3> expected{{
        {32, 32, 2, 0, 1, 1, 304, 30001},
        {32, 32, 16, 0, 1, 4, 744, 30002},
        {16, 16, 16, 0, 1, 4, 296, 30003},
    }};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i + 1);
        GroupIconRow row;
        std::memcpy(&row, group.data() + 6 + i * sizeof row, sizeof row);
        EXPECT_EQ(row.width, expected[i].width);
        EXPECT_EQ(row.height, expected[i].height);
        EXPECT_EQ(row.colours, expected[i].colours);
        EXPECT_EQ(row.reserved, 0);
        EXPECT_EQ(row.planes, expected[i].planes);
        EXPECT_EQ(row.bitsPerPixel, expected[i].bitsPerPixel);
        EXPECT_EQ(row.bytes, expected[i].bytes);
        EXPECT_EQ(row.imageId, expected[i].imageId);

        // The image itself: a DIB whose height counts colour plane and mask together.
        EXPECT_EQ(languagesOf(RT_ICON, expected[i].imageId), std::vector<WORD>{neutral});
        const std::vector<BYTE> image = resource(RT_ICON, expected[i].imageId, neutral);
        ASSERT_EQ(image.size(), expected[i].bytes);
        BITMAPINFOHEADER header;
        std::memcpy(&header, image.data(), sizeof header);
        EXPECT_EQ(header.biSize, 40u);
        EXPECT_EQ(header.biWidth, expected[i].width);
        EXPECT_EQ(header.biHeight, 2 * expected[i].height);
        EXPECT_EQ(header.biBitCount, expected[i].bitsPerPixel);
        EXPECT_EQ(header.biCompression, static_cast<DWORD>(BI_RGB));
    }
}

TEST_F(ProgramResourcesTest, VersionBlockIsOneInChinesePrc) {
    EXPECT_EQ(languagesOf(RT_VERSION, 1), std::vector<WORD>{2052});
}

TEST(ProgramFileTest, HeadersMarkA32BitGuiProgramForWindows4WithImageVersion1) {
    std::ifstream file(programFile().c_str(), std::ios::binary);
    ASSERT_TRUE(file);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    IMAGE_DOS_HEADER dos;
    ASSERT_GE(bytes.size(), sizeof dos);
    std::memcpy(&dos, bytes.data(), sizeof dos);
    ASSERT_EQ(dos.e_magic, IMAGE_DOS_SIGNATURE);
    IMAGE_NT_HEADERS32 nt;
    ASSERT_GE(bytes.size(), static_cast<std::size_t>(dos.e_lfanew) + sizeof nt);
    std::memcpy(&nt, bytes.data() + dos.e_lfanew, sizeof nt);
    EXPECT_EQ(nt.Signature, static_cast<DWORD>(IMAGE_NT_SIGNATURE));
    EXPECT_EQ(nt.FileHeader.Machine, IMAGE_FILE_MACHINE_I386);
    EXPECT_EQ(nt.OptionalHeader.Magic, IMAGE_NT_OPTIONAL_HDR32_MAGIC);
    EXPECT_EQ(nt.OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
    EXPECT_EQ(nt.OptionalHeader.MajorSubsystemVersion, 4);
    EXPECT_EQ(nt.OptionalHeader.MinorSubsystemVersion, 0);
    EXPECT_EQ(nt.OptionalHeader.MajorImageVersion, 1);
    EXPECT_EQ(nt.OptionalHeader.MinorImageVersion, 0);
}

}  // namespace
}  // namespace veltrane::win32
