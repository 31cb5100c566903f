// gdi_rows.h: the pixel loops every frame waits on, between the drawing calls (BitBlt, the
// fills) and the memory: rows copied, filled and combined in whole vector pieces.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vantrel::gdi::rows {

// A block of `rows` rows of `width` pixels in an area of `stride` pixels a row.
struct Block {
    std::uint32_t* pixels;
    std::size_t stride;
};
struct ConstBlock {
    const std::uint32_t* pixels;
    std::size_t stride;
};

// The blocks must not overlap.
void Copy(Block dst, ConstBlock src, std::size_t width, std::size_t rows);
void Xor(Block dst, ConstBlock src, std::size_t width, std::size_t rows);
void Fill(Block dst, std::size_t width, std::size_t rows, std::uint32_t pixel);

} // namespace vantrel::gdi::rows
