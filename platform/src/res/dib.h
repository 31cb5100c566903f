// dib.h: decoding of device-independent bitmaps as stored in resources (no file header) into
// pixels. Pure byte work for LoadBitmapW and LoadIconW; calls nothing else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vantrel::res {

// A decoded picture, row 0 at the top.
struct DibPixels {
    int width = 0;
    int height = 0;
    int bitCount = 0;
    std::vector<std::uint32_t> pixels;
};

// Decodes a bitmap resource: BI_RGB with 1, 4 or 8 bits per pixel through its palette, or 16,
// 24 or 32 bits directly; bottom-up or top-down. Pixels are 0x00RRGGBB. False, with a reason,
// for anything malformed: short data, sizes that overflow, a pixel index past the palette.
bool DecodeDib(std::span<const std::uint8_t> dib, DibPixels& out, std::string& error);

// Decodes one icon image: a bottom-up DIB of twice the icon's height, the colours followed by
// the 1-bit AND mask. Pixels are 0xAARRGGBB, alpha 0 where the mask is set (or, for a 32-bit
// image that carries any alpha, its own alpha).
bool DecodeIconDib(std::span<const std::uint8_t> dib, DibPixels& out, std::string& error);

} // namespace vantrel::res
