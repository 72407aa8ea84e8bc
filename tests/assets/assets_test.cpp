// The stored photograph and icon must be what the window and the shell read: a baseline JFIF
// picture of the window's size, and an icon file with exactly the three images listed for the
// executable's icon group.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes read_asset(const std::string& name) {
    std::ifstream file(std::string(VELTRANE_ASSETS_DIR) + "/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

unsigned big16(const Bytes& b, std::size_t at) { return (b.at(at) << 8) | b.at(at + 1); }
unsigned little16(const Bytes& b, std::size_t at) { return b.at(at) | (b.at(at + 1) << 8); }
std::uint32_t little32(const Bytes& b, std::size_t at) { return little16(b, at) | (little16(b, at + 2) << 16); }

// ---- The photograph ----

class DamPhotograph : public testing::Test {
protected:
    Bytes jpeg = read_asset("dam.jpg");

    // Offsets of the marker segments ahead of the scan, each at its 0xFF byte.
    std::vector<std::size_t> segments_before_scan() const {
        std::vector<std::size_t> found;
        std::size_t at = 2;
        while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
            found.push_back(at);
            if (jpeg[at + 1] == 0xDA) break;
            at += 2 + big16(jpeg, at + 2);
        }
        return found;
    }
};

TEST_F(DamPhotograph, OpensWithJfif101InDotsPerInchWithoutDensity) {
    ASSERT_GE(jpeg.size(), 20u);
    EXPECT_EQ(big16(jpeg, 0), 0xFFD8u);
    const Bytes app0(jpeg.begin() + 2, jpeg.begin() + 20);
    const Bytes expected{0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00, 1, 1, 1, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(app0, expected);
}

TEST_F(DamPhotograph, IsOneBaselineFrameOfTheWindowsSizeWithColourAtHalfResolution) {
    std::vector<std::size_t> frames;
    for (std::size_t at : segments_before_scan()) {
        unsigned marker = jpeg[at + 1];
        bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) frames.push_back(at);
    }
    ASSERT_EQ(frames.size(), 1u);
    const std::size_t sof = frames[0];
    EXPECT_EQ(jpeg[sof + 1], 0xC0) << "not a baseline frame";
    EXPECT_EQ(jpeg[sof + 4], 8) << "sample precision";
    EXPECT_EQ(big16(jpeg, sof + 5), 488u);
    EXPECT_EQ(big16(jpeg, sof + 7), 699u);
    ASSERT_EQ(jpeg[sof + 9], 3) << "components";
    const std::array<std::uint8_t, 3> sampling{0x22, 0x11, 0x11};
    for (std::size_t c = 0; c < 3; ++c) {
        EXPECT_EQ(jpeg[sof + 10 + 3 * c], c + 1) << "component id";
        EXPECT_EQ(jpeg[sof + 11 + 3 * c], sampling[c]) << "sampling of component " << c + 1;
    }
    ASSERT_FALSE(segments_before_scan().empty());
    EXPECT_EQ(jpeg[segments_before_scan().back() + 1], 0xDA) << "no scan follows the headers";
}

TEST_F(DamPhotograph, ClosesWithEndOfImage) {
    ASSERT_GE(jpeg.size(), 2u);
    EXPECT_EQ(big16(jpeg, jpeg.size() - 2), 0xFFD9u);
}

// ---- The icon ----

struct IconEntry {
    unsigned size, colours, bits_per_pixel;
    std::uint32_t bytes;
};

constexpr std::array<IconEntry, 3> icon_group{{
    {32, 2, 1, 304},
    {32, 16, 4, 744},
    {16, 16, 4, 296},
}};

// The standard 16-colour palette. A bitmap stores each colour as blue, green, red, zero, so
// read as a little-endian number it is 0x00RRGGBB.
constexpr std::array<std::uint32_t, 16> standard_palette{
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

class IconFile : public testing::Test {
protected:
    Bytes ico = read_asset("veltrane.ico");

    static constexpr std::size_t entry_at(std::size_t i) { return 6 + 16 * i; }
};

TEST_F(IconFile, DirectoryListsTheThreeImagesBackToBack) {
    ASSERT_GE(ico.size(), entry_at(icon_group.size()));
    EXPECT_EQ(little16(ico, 0), 0u);
    EXPECT_EQ(little16(ico, 2), 1u) << "type: icon";
    EXPECT_EQ(little16(ico, 4), icon_group.size());

    std::uint32_t offset = entry_at(icon_group.size());
    for (std::size_t i = 0; i < icon_group.size(); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i + 1));
        const IconEntry& want = icon_group[i];
        const std::size_t at = entry_at(i);
        EXPECT_EQ(ico[at], want.size) << "width";
        EXPECT_EQ(ico[at + 1], want.size) << "height";
        EXPECT_EQ(ico[at + 2], want.colours);
        EXPECT_EQ(ico[at + 3], 0) << "reserved";
        EXPECT_EQ(little16(ico, at + 4), 1u) << "planes";
        EXPECT_EQ(little16(ico, at + 6), want.bits_per_pixel);
        EXPECT_EQ(little32(ico, at + 8), want.bytes);
        EXPECT_EQ(little32(ico, at + 12), offset);
        offset += want.bytes;
    }
    EXPECT_EQ(ico.size(), offset);
}

TEST_F(IconFile, EachImageIsAnUncompressedBitmapWithPaletteColourPlaneAndMask) {
    ASSERT_GE(ico.size(), entry_at(icon_group.size()));
    for (std::size_t i = 0; i < icon_group.size(); ++i) {
        SCOPED_TRACE("image " + std::to_string(i + 1));
        const IconEntry& want = icon_group[i];
        const std::size_t at = little32(ico, entry_at(i) + 12);
        ASSERT_LE(at + want.bytes, ico.size());
        EXPECT_EQ(little32(ico, at), 40u) << "header size";
        EXPECT_EQ(little32(ico, at + 4), want.size);
        EXPECT_EQ(little32(ico, at + 8), 2 * want.size) << "colour plane and mask stacked";
        EXPECT_EQ(little16(ico, at + 12), 1u) << "planes";
        EXPECT_EQ(little16(ico, at + 14), want.bits_per_pixel);
        EXPECT_EQ(little32(ico, at + 16), 0u) << "compression";

        const std::size_t plane_row = (want.size * want.bits_per_pixel + 31) / 32 * 4;
        const std::size_t mask_row = (want.size + 31) / 32 * 4;
        const std::size_t colours = std::size_t{1} << want.bits_per_pixel;
        EXPECT_EQ(40 + 4 * colours + (plane_row + mask_row) * want.size, want.bytes);

        for (std::size_t c = 0; c < colours; ++c) {
            std::uint32_t entry = little32(ico, at + 40 + 4 * c);
            std::uint32_t expected = colours == 2 ? (c == 0 ? 0x000000 : 0xFFFFFF) : standard_palette[c];
            EXPECT_EQ(entry, expected) << "palette entry " << c;
        }
    }
}

}  // namespace
