// gdi_rows.cpp: the row loops of gdi_rows.h. Each is built for three widths of register on x86
// and the widest the processor has is picked at load time; rows are moved in 64-byte pieces with
// one last piece that overlaps the one before it, so a 30-pixel gem row is two moves, not a call.
#include "gdi/gdi_rows.h"

#include <algorithm>
#include <cstring>

namespace vantrel::gdi::rows {
namespace {

#if defined(__x86_64__) || defined(__i386__)
#define WIDER_WHERE_AVAILABLE __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define WIDER_WHERE_AVAILABLE
#endif

// 64 bytes: one move where the processor has 512-bit registers, two or four elsewhere. A copy of
// a fixed 64 bytes is inlined as those moves; no vector type crosses a call, which would tie the
// calling convention to one register width.
constexpr std::size_t kPiece = 16;

inline void Move(std::uint32_t* d, const std::uint32_t* s) {
    std::memcpy(d, s, kPiece * sizeof(std::uint32_t));
}

// Whole pieces and one last piece that overlaps the one before it; short rows by halves.
inline void CopyRow(std::uint32_t* __restrict d, const std::uint32_t* __restrict s,
                    std::size_t width) {
    if (width < kPiece) {
        if (width >= kPiece / 2) {
            std::memcpy(d, s, 32);
            std::memcpy(d + width - kPiece / 2, s + width - kPiece / 2, 32);
        } else {
            std::memcpy(d, s, width * sizeof(std::uint32_t));
        }
        return;
    }
    std::size_t i = 0;
    for (; i + kPiece <= width; i += kPiece) {
        Move(d + i, s + i);
    }
    if (i < width) {
        Move(d + width - kPiece, s + width - kPiece);
    }
}

} // namespace

WIDER_WHERE_AVAILABLE void Copy(Block dst, ConstBlock src, std::size_t width, std::size_t rows) {
    if (dst.stride == width && src.stride == width) { // whole rows of both (a present): one block
        std::memcpy(dst.pixels, src.pixels, width * rows * sizeof(std::uint32_t));
        return;
    }
    if (width * sizeof(std::uint32_t) > 512) {
        for (std::size_t r = 0; r < rows; ++r) { // long rows: the library's copy is the fastest
            std::memcpy(dst.pixels + r * dst.stride, src.pixels + r * src.stride,
                        width * sizeof(std::uint32_t));
        }
        return;
    }
    if (width >= kPiece && width <= 2 * kPiece) {
        // A gem's row (30 pixels): two pieces, the second overlapping the first, with the plan
        // made once for all the rows.
        const std::size_t last = width - kPiece;
        for (std::size_t r = 0; r < rows; ++r) {
            std::uint32_t* d = dst.pixels + r * dst.stride;
            const std::uint32_t* s = src.pixels + r * src.stride;
            Move(d, s);
            Move(d + last, s + last);
        }
        return;
    }
    for (std::size_t r = 0; r < rows; ++r) {
        CopyRow(dst.pixels + r * dst.stride, src.pixels + r * src.stride, width);
    }
}

WIDER_WHERE_AVAILABLE void Xor(Block dst, ConstBlock src, std::size_t width, std::size_t rows) {
    for (std::size_t r = 0; r < rows; ++r) {
        std::uint32_t* __restrict d = dst.pixels + r * dst.stride;
        const std::uint32_t* __restrict s = src.pixels + r * src.stride;
        for (std::size_t i = 0; i < width; ++i) {
            d[i] ^= s[i];
        }
    }
}

WIDER_WHERE_AVAILABLE void Fill(Block dst, std::size_t width, std::size_t rows,
                                std::uint32_t pixel) {
    std::uint32_t pattern[kPiece];
    std::fill_n(pattern, kPiece, pixel);
    for (std::size_t r = 0; r < rows; ++r) {
        std::uint32_t* d = dst.pixels + r * dst.stride;
        if (width < kPiece) {
            std::fill_n(d, width, pixel);
            continue;
        }
        std::size_t i = 0;
        for (; i + kPiece <= width; i += kPiece) {
            Move(d + i, pattern);
        }
        if (i < width) {
            Move(d + width - kPiece, pattern);
        }
    }
}

} // namespace vantrel::gdi::rows
