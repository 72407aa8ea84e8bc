#include "tools/icon/ico_file.h"

#include <array>

namespace icon {
namespace {

struct Rgb {
    std::uint8_t red, green, blue;
};

// The 16 colours every Windows display offers, in the order the system palette lists them;
// Ink values index into it.
constexpr std::array<Rgb, 16> standard_palette{{
    {0x00, 0x00, 0x00},
    {0x80, 0x00, 0x00},
    {0x00, 0x80, 0x00},
    {0x80, 0x80, 0x00},
    {0x00, 0x00, 0x80},
    {0x80, 0x00, 0x80},
    {0x00, 0x80, 0x80},
    {0xC0, 0xC0, 0xC0},
    {0x80, 0x80, 0x80},
    {0xFF, 0x00, 0x00},
    {0x00, 0xFF, 0x00},
    {0xFF, 0xFF, 0x00},
    {0x00, 0x00, 0xFF},
    {0xFF, 0x00, 0xFF},
    {0x00, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF},
}};
constexpr std::array<Rgb, 2> black_and_white{{{0x00, 0x00, 0x00}, {0xFF, 0xFF, 0xFF}}};

constexpr std::size_t directory_header_bytes = 6;
constexpr std::size_t directory_entry_bytes = 16;
constexpr std::uint32_t bitmap_header_bytes = 40;

void put16(std::vector<std::uint8_t>& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// Bitmap rows are padded to whole 32-bit words.
std::size_t row_bytes(int width, int bits_per_pixel) {
    return static_cast<std::size_t>((width * bits_per_pixel + 31) / 32 * 4);
}

std::size_t palette_entries(const IconImage& image) { return std::size_t{1} << image.bits_per_pixel; }

std::size_t plane_bytes(const IconImage& image) {
    return row_bytes(image.picture.size, image.bits_per_pixel) * static_cast<std::size_t>(image.picture.size);
}

std::size_t mask_bytes(const IconImage& image) {
    return row_bytes(image.picture.size, 1) * static_cast<std::size_t>(image.picture.size);
}

std::size_t image_bytes(const IconImage& image) {
    return bitmap_header_bytes + 4 * palette_entries(image) + plane_bytes(image) + mask_bytes(image);
}

std::uint8_t stored_index(const IconImage& image, int x, int y) {
    auto index = static_cast<std::uint8_t>(image.picture.at(x, y));
    // Transparent pixels are black in the colour plane, so the mask alone decides what shows.
    if (image.picture.clear(x, y)) return 0;
    if (image.bits_per_pixel == 1) return index == static_cast<std::uint8_t>(Ink::White) ? 1 : 0;
    return index;
}

// Packs one row of indices (or mask bits) most significant bits first, as bitmaps store them.
template <typename PixelValue>
void put_row(std::vector<std::uint8_t>& out, int width, int bits_per_pixel, PixelValue value) {
    std::vector<std::uint8_t> row(row_bytes(width, bits_per_pixel), 0);
    int per_byte = 8 / bits_per_pixel;
    for (int x = 0; x < width; ++x) {
        int shift = 8 - bits_per_pixel * (x % per_byte + 1);
        row[static_cast<std::size_t>(x / per_byte)] |= static_cast<std::uint8_t>(value(x) << shift);
    }
    out.insert(out.end(), row.begin(), row.end());
}

void put_bitmap(std::vector<std::uint8_t>& out, const IconImage& image) {
    const int size = image.picture.size;
    put32(out, bitmap_header_bytes);
    put32(out, static_cast<std::uint32_t>(size));
    put32(out, static_cast<std::uint32_t>(2 * size));  // colour plane and mask stacked
    put16(out, 1);
    put16(out, static_cast<unsigned>(image.bits_per_pixel));
    put32(out, 0);  // uncompressed
    put32(out, static_cast<std::uint32_t>(plane_bytes(image) + mask_bytes(image)));
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);

    auto put_colour = [&out](Rgb colour) { out.insert(out.end(), {colour.blue, colour.green, colour.red, 0}); };
    if (image.bits_per_pixel == 1)
        for (Rgb colour : black_and_white) put_colour(colour);
    else
        for (Rgb colour : standard_palette) put_colour(colour);

    // Bitmaps run bottom row first.
    for (int y = size - 1; y >= 0; --y)
        put_row(out, size, image.bits_per_pixel, [&](int x) { return stored_index(image, x, y); });
    for (int y = size - 1; y >= 0; --y) put_row(out, size, 1, [&](int x) { return image.picture.clear(x, y) ? 1 : 0; });
}

}  // namespace

std::vector<std::uint8_t> encode_ico(const std::vector<IconImage>& images) {
    std::vector<std::uint8_t> out;
    put16(out, 0);
    put16(out, 1);  // icon, not cursor
    put16(out, static_cast<unsigned>(images.size()));

    auto offset = static_cast<std::uint32_t>(directory_header_bytes + directory_entry_bytes * images.size());
    for (const IconImage& image : images) {
        out.push_back(static_cast<std::uint8_t>(image.picture.size));
        out.push_back(static_cast<std::uint8_t>(image.picture.size));
        out.push_back(static_cast<std::uint8_t>(palette_entries(image)));
        out.push_back(0);
        put16(out, 1);
        put16(out, static_cast<unsigned>(image.bits_per_pixel));
        put32(out, static_cast<std::uint32_t>(image_bytes(image)));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(image_bytes(image));
    }
    for (const IconImage& image : images) put_bitmap(out, image);
    return out;
}

}  // namespace icon
