// dib.cpp: reads BITMAPINFOHEADER-based bitmaps with every size and offset checked in 64-bit
// arithmetic before a byte is read. Calls nothing else.
#include "res/dib.h"

#include "res/res_image.h"

namespace vantrel::res {
namespace {

constexpr std::uint32_t kBiRgb = 0;
// Larger pictures are refused rather than allocated: the drawing layer holds no more than this,
// so nothing is decoded only to be turned away.
constexpr std::int64_t kMaxSide = 8192;
constexpr std::int64_t kMaxPixels = std::int64_t{1} << 24;

struct Layout {
    int width = 0;
    int height = 0; // rows of colour data
    bool topDown = false;
    int bitCount = 0;
    std::size_t paletteAt = 0;
    std::size_t colours = 0;
    std::size_t pixelsAt = 0;
    std::size_t stride = 0;
};

std::int32_t ReadLong(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::int32_t>(ReadDword(b, at));
}

// Reads the header and checks that palette and colour rows lie inside `dib`. `halfHeight` is
// for icons, whose header counts the mask rows too.
bool ReadLayout(std::span<const std::uint8_t> dib, bool halfHeight, Layout& l, std::string& error) {
    if (dib.size() < 40) {
        error = "bitmap shorter than its header";
        return false;
    }
    const std::uint32_t headerSize = ReadDword(dib, 0);
    if (headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 &&
        headerSize != 124) {
        error = "unsupported bitmap header size";
        return false;
    }
    if (headerSize > dib.size()) {
        error = "bitmap header runs past the end";
        return false;
    }
    const std::int64_t width = ReadLong(dib, 4);
    std::int64_t height = ReadLong(dib, 8);
    const unsigned planes = ReadWord(dib, 12);
    const unsigned bitCount = ReadWord(dib, 14);
    const std::uint32_t compression = ReadDword(dib, 16);
    const std::uint32_t coloursUsed = ReadDword(dib, 32);
    if (planes != 1) {
        error = "bitmap planes not 1";
        return false;
    }
    if (compression != kBiRgb) {
        error = "compressed bitmaps are not supported";
        return false;
    }
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
        bitCount != 32) {
        error = "unsupported bits per pixel";
        return false;
    }
    l.topDown = height < 0;
    if (l.topDown) {
        height = -height; // 64-bit, so the most negative height cannot overflow
    }
    if (halfHeight) {
        if (l.topDown || height % 2 != 0) {
            error = "icon image height is not twice its size";
            return false;
        }
        height /= 2;
    }
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        width * height > kMaxPixels) {
        error = "bitmap size out of range";
        return false;
    }
    std::uint64_t colours = coloursUsed;
    if (bitCount <= 8) {
        const std::uint64_t most = std::uint64_t{1} << bitCount;
        if (colours == 0) {
            colours = most;
        }
        if (colours > most) {
            error = "bitmap palette larger than its depth allows";
            return false;
        }
    } else if (colours > 256) {
        error = "bitmap colour table too large";
        return false;
    }
    const std::uint64_t stride = ((static_cast<std::uint64_t>(width) * bitCount + 31) / 32) * 4;
    const std::uint64_t pixelsAt = headerSize + colours * 4;
    const std::uint64_t end = pixelsAt + stride * static_cast<std::uint64_t>(height);
    if (pixelsAt > dib.size()) {
        error = "bitmap palette runs past the end";
        return false;
    }
    if (end > dib.size()) {
        error = "bitmap pixels run past the end";
        return false;
    }
    l.width = static_cast<int>(width);
    l.height = static_cast<int>(height);
    l.bitCount = static_cast<int>(bitCount);
    l.paletteAt = headerSize;
    l.colours = static_cast<std::size_t>(colours);
    l.pixelsAt = static_cast<std::size_t>(pixelsAt);
    l.stride = static_cast<std::size_t>(stride);
    return true;
}

// Fills `out` with 0xAARRGGBB colours (alpha as stored for 32 bits, else 0), row 0 at the top.
bool ReadColours(std::span<const std::uint8_t> dib, const Layout& l,
                 std::vector<std::uint32_t>& out, std::string& error) {
    std::vector<std::uint32_t> palette(l.colours);
    for (std::size_t i = 0; i < l.colours; ++i) {
        const std::size_t at = l.paletteAt + i * 4;
        palette[i] = (static_cast<std::uint32_t>(dib[at + 2]) << 16) |
                     (static_cast<std::uint32_t>(dib[at + 1]) << 8) | dib[at];
    }
    out.assign(static_cast<std::size_t>(l.width) * static_cast<std::size_t>(l.height), 0);
    for (int y = 0; y < l.height; ++y) {
        const int stored = l.topDown ? y : l.height - 1 - y;
        const std::uint8_t* row =
            dib.data() + l.pixelsAt + static_cast<std::size_t>(stored) * l.stride;
        std::uint32_t* dst =
            out.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(l.width);
        for (int x = 0; x < l.width; ++x) {
            std::uint32_t colour = 0;
            if (l.bitCount <= 8) {
                const int bitsAt = x * l.bitCount;
                const unsigned byte = row[bitsAt / 8];
                const unsigned shift = 8 - l.bitCount - bitsAt % 8;
                const unsigned index = (byte >> shift) & ((1u << l.bitCount) - 1);
                if (index >= l.colours) {
                    error = "bitmap pixel index past its palette";
                    return false;
                }
                colour = palette[index];
            } else if (l.bitCount == 16) {
                const unsigned v = row[x * 2] | (row[x * 2 + 1] << 8);
                const unsigned r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
                colour = (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) |
                         ((b << 3) | (b >> 2));
            } else if (l.bitCount == 24) {
                const std::uint8_t* p = row + x * 3;
                colour = (static_cast<std::uint32_t>(p[2]) << 16) | (p[1] << 8) | p[0];
            } else {
                const std::uint8_t* p = row + x * 4;
                colour = (static_cast<std::uint32_t>(p[3]) << 24) |
                         (static_cast<std::uint32_t>(p[2]) << 16) | (p[1] << 8) | p[0];
            }
            dst[x] = colour;
        }
    }
    return true;
}

} // namespace

bool DecodeDib(std::span<const std::uint8_t> dib, DibPixels& out, std::string& error) {
    Layout l;
    if (!ReadLayout(dib, false, l, error) || !ReadColours(dib, l, out.pixels, error)) {
        return false;
    }
    for (std::uint32_t& p : out.pixels) {
        p &= 0x00FFFFFF; // a bitmap has no alpha
    }
    out.width = l.width;
    out.height = l.height;
    out.bitCount = l.bitCount;
    return true;
}

bool DecodeIconDib(std::span<const std::uint8_t> dib, DibPixels& out, std::string& error) {
    Layout l;
    if (!ReadLayout(dib, true, l, error) || !ReadColours(dib, l, out.pixels, error)) {
        return false;
    }
    const std::size_t maskAt = l.pixelsAt + l.stride * static_cast<std::size_t>(l.height);
    const std::size_t maskStride = ((static_cast<std::size_t>(l.width) + 31) / 32) * 4;
    const bool hasMask = dib.size() - maskAt >= maskStride * static_cast<std::size_t>(l.height);
    bool hasAlpha = false;
    if (l.bitCount == 32) {
        for (std::uint32_t p : out.pixels) {
            hasAlpha = hasAlpha || (p >> 24) != 0;
        }
    }
    if (!hasMask && !hasAlpha) {
        error = "icon mask runs past the end";
        return false;
    }
    for (int y = 0; y < l.height; ++y) {
        // The mask is only read when the colours carry no alpha, and then it is all there.
        const std::uint8_t* mask =
            hasAlpha
                ? nullptr
                : dib.data() + maskAt + static_cast<std::size_t>(l.height - 1 - y) * maskStride;
        std::uint32_t* dst =
            out.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(l.width);
        for (int x = 0; x < l.width; ++x) {
            std::uint32_t alpha = 255;
            if (hasAlpha) {
                alpha = dst[x] >> 24;
            } else if ((mask[x / 8] >> (7 - x % 8)) & 1) {
                alpha = 0;
            }
            dst[x] = (alpha << 24) | (dst[x] & 0x00FFFFFF);
        }
    }
    out.width = l.width;
    out.height = l.height;
    out.bitCount = l.bitCount;
    return true;
}

} // namespace vantrel::res
