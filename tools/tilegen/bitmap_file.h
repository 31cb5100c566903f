// bitmap_file.h: the byte layouts the generator writes: the strip as a device-independent bitmap
// (with and without the 14-byte file header) and 4-bit icons.
#pragma once

#include "strip.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vantrel::tilegen {

using Bytes = std::vector<std::uint8_t>;

constexpr int kFileHeaderSize = 14;
constexpr int kStoredStripSize = 40 + 4 * kPaletteSize + kStripWidth * kStripHeight + 2; // 18394

// The strip as the resource stores it: info header, palette, rows bottom first, two zero bytes.
Bytes EncodeStoredStrip(const IndexedStrip& strip);

// A .bmp file: the 14-byte file header followed by the stored form.
Bytes WithFileHeader(const Bytes& stored);

// One icon image: 16 palette indices a pixel (0..15) and a mask, true where the background shows.
struct IconImage {
    int size = 0;                     // width and height
    std::vector<std::uint8_t> pixels; // row 0 at the top
    std::vector<bool> transparent;
};

// A .ico file of 4-bit images with their AND masks, over the standard 16-colour palette.
Bytes EncodeIcon(const std::vector<IconImage>& images,
                 const std::array<std::uint32_t, 16>& palette);

} // namespace vantrel::tilegen
