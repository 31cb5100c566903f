// picture.h: an RGB picture the generator draws on (0x00RRGGBB, row 0 at the top).
#pragma once

#include <cstdint>
#include <vector>

namespace vantrel::tilegen {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;

    Picture(int w, int h, std::uint32_t fill) : width(w), height(h), rgb(w * h, fill) {}
    std::uint32_t& at(int x, int y) { return rgb[y * width + x]; }
    std::uint32_t at(int x, int y) const { return rgb[y * width + x]; }
    void Fill(int x0, int y0, int w, int h, std::uint32_t c) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                at(x, y) = c;
    }
};

} // namespace vantrel::tilegen
