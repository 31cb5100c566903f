// bitmap_file.cpp: little-endian writers for the strip bitmap and the icon file.
#include "bitmap_file.h"

namespace vantrel::tilegen {
namespace {

void Put16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xffff);
    Put16(b, v >> 16);
}

void PutInfoHeader(Bytes& b, int width, int height, int bits, std::uint32_t imageSize,
                   std::uint32_t ppm, std::uint32_t colours) {
    Put32(b, 40);
    Put32(b, static_cast<std::uint32_t>(width));
    Put32(b, static_cast<std::uint32_t>(height));
    Put16(b, 1);
    Put16(b, static_cast<std::uint32_t>(bits));
    Put32(b, 0); // BI_RGB
    Put32(b, imageSize);
    Put32(b, ppm);
    Put32(b, ppm);
    Put32(b, colours);
    Put32(b, colours);
}

void PutColour(Bytes& b, std::uint32_t rgb) {
    b.push_back(static_cast<std::uint8_t>(rgb));       // blue
    b.push_back(static_cast<std::uint8_t>(rgb >> 8));  // green
    b.push_back(static_cast<std::uint8_t>(rgb >> 16)); // red
    b.push_back(0);
}

} // namespace

Bytes EncodeStoredStrip(const IndexedStrip& strip) {
    Bytes b;
    b.reserve(kStoredStripSize);
    PutInfoHeader(b, kStripWidth, kStripHeight, 8, 0, 2834, kPaletteSize);
    for (std::uint32_t c : strip.palette)
        PutColour(b, c);
    for (int y = kStripHeight - 1; y >= 0; --y)
        b.insert(b.end(), strip.pixels.begin() + y * kStripWidth,
                 strip.pixels.begin() + (y + 1) * kStripWidth);
    Put16(b, 0);
    return b;
}

Bytes WithFileHeader(const Bytes& stored) {
    Bytes b;
    b.push_back('B');
    b.push_back('M');
    Put32(b, static_cast<std::uint32_t>(kFileHeaderSize + stored.size()));
    Put32(b, 0);
    Put32(b, kFileHeaderSize + 40 + 4 * kPaletteSize); // where the pixels start
    b.insert(b.end(), stored.begin(), stored.end());
    return b;
}

Bytes EncodeIcon(const std::vector<IconImage>& images,
                 const std::array<std::uint32_t, 16>& palette) {
    auto xorRow = [](int size) { return ((size * 4 + 31) / 32) * 4; };
    auto andRow = [](int size) { return ((size + 31) / 32) * 4; };
    auto imageBytes = [&](int size) { return 40 + 16 * 4 + (xorRow(size) + andRow(size)) * size; };

    Bytes b;
    Put16(b, 0);
    Put16(b, 1); // icon
    Put16(b, static_cast<std::uint32_t>(images.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (const IconImage& im : images) {
        b.push_back(static_cast<std::uint8_t>(im.size));
        b.push_back(static_cast<std::uint8_t>(im.size));
        b.push_back(16); // colours
        b.push_back(0);
        Put16(b, 1);
        Put16(b, 4);
        Put32(b, static_cast<std::uint32_t>(imageBytes(im.size)));
        Put32(b, offset);
        offset += static_cast<std::uint32_t>(imageBytes(im.size));
    }
    for (const IconImage& im : images) {
        int n = im.size;
        // The height counts the colour rows and the mask rows together.
        PutInfoHeader(b, n, 2 * n, 4, static_cast<std::uint32_t>((xorRow(n) + andRow(n)) * n), 0,
                      0);
        for (std::uint32_t c : palette)
            PutColour(b, c);
        for (int y = n - 1; y >= 0; --y) {
            Bytes row(xorRow(n), 0);
            for (int x = 0; x < n; ++x)
                row[x / 2] |=
                    static_cast<std::uint8_t>((im.pixels[y * n + x] & 15) << (x % 2 ? 0 : 4));
            b.insert(b.end(), row.begin(), row.end());
        }
        for (int y = n - 1; y >= 0; --y) {
            Bytes row(andRow(n), 0);
            for (int x = 0; x < n; ++x)
                if (im.transparent[y * n + x])
                    row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            b.insert(b.end(), row.begin(), row.end());
        }
    }
    return b;
}

} // namespace vantrel::tilegen
