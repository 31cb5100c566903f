// digits.cpp: seven 3-pixel segments with bevelled ends, inside pixels 5..24 x 1..28.
#include "digits.h"

namespace vantrel::tilegen {
namespace {

// A segment's middle line of pixels runs from `from` to `to` (inclusive) along its length at
// `across`; the two lines beside it are one pixel shorter at each end, which bevels the ends.
struct Bar {
    int segment;
    bool horizontal;
    int across, from, to;
};

constexpr Bar kBars[] = {
    {kSegA, true, 2, 7, 22},  {kSegB, false, 23, 4, 12}, {kSegC, false, 23, 16, 25},
    {kSegD, true, 27, 7, 22}, {kSegE, false, 6, 16, 25}, {kSegF, false, 6, 4, 12},
    {kSegG, true, 14, 7, 22},
};

} // namespace

int LitSegments(int d) {
    static constexpr int kTable[10] = {
        kSegA | kSegB | kSegC | kSegD | kSegE | kSegF,         // 0
        kSegB | kSegC,                                         // 1
        kSegA | kSegB | kSegD | kSegE | kSegG,                 // 2
        kSegA | kSegB | kSegC | kSegD | kSegG,                 // 3
        kSegB | kSegC | kSegF | kSegG,                         // 4
        kSegA | kSegC | kSegD | kSegF | kSegG,                 // 5
        kSegA | kSegC | kSegD | kSegE | kSegF | kSegG,         // 6
        kSegA | kSegB | kSegC,                                 // 7
        kSegA | kSegB | kSegC | kSegD | kSegE | kSegF | kSegG, // 8
        kSegA | kSegB | kSegC | kSegF | kSegG,                 // 9
    };
    return d >= 0 && d <= 9 ? kTable[d] : 0;
}

void PaintDigit(Picture& picture, int x0, int y0, int d) {
    int lit = LitSegments(d);
    for (const Bar& bar : kBars) {
        std::uint32_t c = (lit & bar.segment) ? 0x000000 : kUnlitSegment;
        for (int side = -1; side <= 1; ++side) {
            int shrink = side == 0 ? 0 : 1;
            for (int t = bar.from + shrink; t <= bar.to - shrink; ++t) {
                int x = bar.horizontal ? t : bar.across + side;
                int y = bar.horizontal ? bar.across + side : t;
                picture.at(x0 + x, y0 + y) = c;
            }
        }
    }
}

} // namespace vantrel::tilegen
