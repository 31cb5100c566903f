// held_test.cpp: fills and copies the drawing layer may hold back onto a bitmap (gdi_held.cpp),
// with what reads the bitmap or draws on it otherwise in between, against the same calls drawn
// with nothing held: the same run with a GetPixel, which writes everything held, after each call.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gdi/gdi_internal.h"
#include "native_glyphs.h"
#include "surface_fixture.h"

using gdi_test::Same;
using gdi_test::Surface;

namespace {

[[maybe_unused]] const bool glyphs = testglyphs::ForTheBinary();

constexpr int kW = 40, kH = 24, kSrcW = 20, kSrcH = 16;

enum class Op {
    Rectangle,  // Rectangle in one colour (pen and brush made, selected, put back and deleted)
    Framed,     // Rectangle with a black outline around the colour
    FillRect,   // FillRect with a brush
    Whiteness,  // BitBlt WHITENESS
    Copy,       // BitBlt SRCCOPY from the source
    Invert,     // BitBlt SRCINVERT from the source
    Read,       // GetPixel at (x, y), noted
    Text,       // DrawTextW "Lv 8" in the box (x, y, x + w, y + h), centred on one line
    Present,    // BitBlt of the whole bitmap onto a window's area, noted with its dirty rectangle
    CopyOut,    // BitBlt SRCCOPY from the bitmap onto another one
    Reselect,   // another bitmap selected into the context, drawn on (a fill), then this one again
    FreeSource, // a copy from a bitmap of its own, which is then deselected and deleted
    WriteSource // SetPixel on the source at (x, y)
};

struct Step {
    Op op;
    int x = 0, y = 0, w = 0, h = 0;
    int sx = 0, sy = 0;
    std::uint32_t colour = 0; // COLORREF for the fills
};

Step Fill(int x, int y, int w, int h, COLORREF c = RGB(255, 255, 255)) {
    return Step{Op::Rectangle, x, y, w, h, 0, 0, c};
}
Step Copy(int x, int y, int w, int h, int sx, int sy) {
    return Step{Op::Copy, x, y, w, h, sx, sy};
}
Step At(Op op, int x = 0, int y = 0, int w = 0, int h = 0) {
    return Step{op, x, y, w, h};
}

// The board of squares: `n` by `n` squares of `side` pixels from (x, y), column by column.
std::vector<Step> Squares(int x, int y, int n, int side) {
    std::vector<Step> steps;
    for (int c = 0; c < n; ++c) {
        for (int r = 0; r < n; ++r) {
            steps.push_back(Copy(x + c * side, y + r * side, side, side, (c + r) % 3, r));
        }
    }
    return steps;
}

std::vector<Step> Join(std::initializer_list<std::vector<Step>> parts) {
    std::vector<Step> all;
    for (const auto& p : parts) {
        all.insert(all.end(), p.begin(), p.end());
    }
    return all;
}

struct Case {
    const char* what;
    std::vector<Step> steps;
};

// What a run leaves and reads on the way.
struct Outcome {
    std::vector<COLORREF> reads;
    std::vector<std::vector<std::uint32_t>> presents;
    std::vector<RECT> dirty;
    std::vector<std::uint32_t> bitmap, other, screen;
};

Outcome Play(const std::vector<Step>& steps, bool writeEachStep) {
    Outcome out;
    Surface dst(kW, kH), src(kSrcW, kSrcH), other(kW, kH);
    dst.Pattern(0x11);
    src.Pattern(0x77);
    other.Pattern(0x33);
    std::vector<std::uint32_t> screen(static_cast<std::size_t>(kW) * kH, 0x445566);
    HDC window =
        vantrel::gdi::CreateTargetDC(screen.data(), kW, kH, POINT{0, 0}, RECT{0, 0, kW, kH});
    HBITMAP spare = CreateCompatibleBitmap(dst.dc, kW, kH);
    for (const Step& s : steps) {
        switch (s.op) {
        case Op::Rectangle:
        case Op::Framed: {
            HGDIOBJ pen = SelectObject(
                dst.dc, CreatePen(PS_SOLID, 1, s.op == Op::Framed ? RGB(0, 0, 0) : s.colour));
            HGDIOBJ brush = SelectObject(dst.dc, CreateSolidBrush(s.colour));
            Rectangle(dst.dc, s.x, s.y, s.x + s.w, s.y + s.h);
            DeleteObject(SelectObject(dst.dc, pen));
            DeleteObject(SelectObject(dst.dc, brush));
            break;
        }
        case Op::FillRect: {
            HBRUSH brush = CreateSolidBrush(s.colour);
            const RECT r{s.x, s.y, s.x + s.w, s.y + s.h};
            FillRect(dst.dc, &r, brush);
            DeleteObject(brush);
            break;
        }
        case Op::Whiteness:
            BitBlt(dst.dc, s.x, s.y, s.w, s.h, nullptr, 0, 0, WHITENESS);
            break;
        case Op::Copy:
        case Op::Invert:
            BitBlt(dst.dc, s.x, s.y, s.w, s.h, src.dc, s.sx, s.sy,
                   s.op == Op::Copy ? SRCCOPY : SRCINVERT);
            break;
        case Op::Read:
            out.reads.push_back(GetPixel(dst.dc, s.x, s.y));
            break;
        case Op::Text: {
            RECT box{s.x, s.y, s.x + s.w, s.y + s.h};
            DrawTextW(dst.dc, u"Lv 8", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            break;
        }
        case Op::Present:
            BitBlt(window, 0, 0, kW, kH, dst.dc, 0, 0, SRCCOPY);
            out.presents.push_back(screen);
            out.dirty.push_back(vantrel::gdi::TakeDirtyRect(window));
            break;
        case Op::CopyOut:
            BitBlt(other.dc, 0, 0, kW, kH, dst.dc, 0, 0, SRCCOPY);
            break;
        case Op::Reselect: {
            HGDIOBJ mine = SelectObject(dst.dc, spare);
            BitBlt(dst.dc, s.x, s.y, s.w, s.h, nullptr, 0, 0, BLACKNESS);
            SelectObject(dst.dc, mine);
            break;
        }
        case Op::FreeSource: {
            auto own = std::make_unique<Surface>(kSrcW, kSrcH);
            own->Pattern(0x55);
            BitBlt(dst.dc, s.x, s.y, s.w, s.h, own->dc, s.sx, s.sy, SRCCOPY);
            own.reset();                 // deselected and deleted with the copy maybe still held
            Surface reuse(kSrcW, kSrcH); // likely in the freed memory
            reuse.Pattern(0x66);
            break;
        }
        case Op::WriteSource:
            SetPixel(src.dc, s.x, s.y, RGB(1, 2, 3));
            break;
        }
        if (writeEachStep) {
            GetPixel(dst.dc, 0, 0);
        }
    }
    out.bitmap = dst.Pixels();
    out.other = other.Pixels();
    HGDIOBJ mine = SelectObject(dst.dc, spare);
    std::vector<std::uint32_t> spared = dst.Pixels();
    out.other.insert(out.other.end(), spared.begin(), spared.end());
    SelectObject(dst.dc, mine);
    vantrel::gdi::DeleteTargetDC(window);
    DeleteObject(spare);
    out.screen = screen;
    return out;
}

const Case kRuns[] = {
    {"a fill covered wholly by squares", Join({{Fill(0, 0, 32, 16)}, Squares(0, 0, 4, 4)})},
    {"a fill covered in part: squares over its top left, the rest shows",
     Join({{Fill(0, 0, kW, kH)}, Squares(2, 3, 3, 5)})},
    {"a fill no copy meets", {Fill(0, 0, 10, 10), Copy(20, 12, 5, 5, 1, 1)}},
    {"a fill past every edge, copies past its edges",
     {Fill(-5, -5, kW + 10, kH + 10), Copy(-2, -2, 8, 8, 0, 0), Copy(35, 20, 9, 9, 2, 2)}},
    {"a read in the fill between the copies",
     Join({{Fill(0, 0, 20, 20)}, Squares(0, 0, 2, 5), {At(Op::Read, 3, 3), At(Op::Read, 15, 15)},
           Squares(10, 10, 2, 5), {At(Op::Read, 12, 12)}})},
    {"text over the fill beside the squares, then copies over the text",
     Join({{Fill(0, 0, kW, kH)}, Squares(0, 0, 2, 6), {At(Op::Text, 12, 2, 26, 14)},
           {Copy(12, 2, 6, 6, 0, 0), At(Op::Text, 0, 12, 20, 12)}})},
    {"text over squares over the fill", Join({{Fill(0, 0, kW, kH)}, Squares(4, 4, 3, 6),
                                              {At(Op::Text, 2, 2, 30, 20)}})},
    {"the fill's bitmap presented, drawn on, presented again",
     Join({{Fill(0, 0, kW, kH)}, Squares(0, 0, 3, 6), {At(Op::Present)}, {Fill(6, 6, 10, 4)},
           {Copy(8, 5, 4, 4, 0, 0), At(Op::Present), At(Op::Present)}})},
    {"the bitmap copied out while a fill is held", {Fill(0, 0, kW, kH), Copy(3, 3, 6, 6, 0, 0),
                                                     At(Op::CopyOut)}},
    {"another bitmap selected and drawn on while a fill is held",
     {Fill(0, 0, kW, kH), Copy(1, 1, 6, 6, 0, 0), At(Op::Reselect, 2, 2, 8, 8),
      Copy(5, 5, 6, 6, 1, 1)}},
    {"a copy from a bitmap deleted after it", {Fill(0, 0, kW, kH), Step{Op::FreeSource, 4, 4, 9, 9, 1, 1},
                                               Copy(0, 0, 4, 4, 0, 0)}},
    {"the source written between copies over the fill",
     {Fill(0, 0, kW, kH), Copy(0, 0, 5, 5, 0, 0), At(Op::WriteSource, 1, 1),
      Copy(5, 0, 5, 5, 0, 0)}},
    {"an inversion over the held fill and its squares",
     Join({{Fill(0, 0, kW, kH)}, Squares(0, 0, 2, 7), {Step{Op::Invert, 3, 3, 9, 9, 0, 0}}})},
    {"fills by FillRect and WHITENESS, one over the other",
     {Step{Op::FillRect, 0, 0, 30, 20, 0, 0, RGB(10, 20, 30)}, Copy(0, 0, 8, 8, 0, 0),
      At(Op::Whiteness, 4, 4, 20, 10), Copy(10, 6, 8, 8, 1, 1), Fill(20, 0, 20, 24, RGB(9, 9, 9))}},
    {"more separate pieces of cover than are kept",
     Join({{Fill(0, 0, kW, kH)}, [] {
               std::vector<Step> dots;
               for (int i = 0; i < 30; ++i) {
                   dots.push_back(Copy((i * 7) % kW, (i * 5) % kH, 2, 2, i % kSrcW, i % kSrcH));
               }
               return dots;
           }(),
           {At(Op::Text, 0, 0, kW, 12), At(Op::Read, 39, 23)}})},
    {"a rectangle of two colours over a held fill",
     {Fill(0, 0, kW, kH), Copy(0, 0, 6, 6, 0, 0),
      Step{Op::Framed, 2, 2, 12, 12, 0, 0, RGB(200, 100, 50)}, Copy(4, 4, 4, 4, 1, 1)}},
};

TEST(Held, FillsAndCopiesLeaveWhatTheCallsDrawWrittenInTurn) {
    for (const Case& run : kRuns) {
        SCOPED_TRACE(run.what);
        const Outcome held = Play(run.steps, false);
        const Outcome each = Play(run.steps, true);
        EXPECT_EQ(held.reads, each.reads);
        ASSERT_EQ(held.presents.size(), each.presents.size());
        for (std::size_t i = 0; i < held.presents.size(); ++i) {
            EXPECT_EQ(held.presents[i], each.presents[i]) << "present " << i;
            EXPECT_TRUE(Same(held.dirty[i], each.dirty[i])) << "present " << i;
        }
        EXPECT_EQ(held.bitmap, each.bitmap);
        EXPECT_EQ(held.other, each.other);
        EXPECT_EQ(held.screen, each.screen);
    }
}

// The reference itself draws: a held fill under squares leaves the squares and the fill's colour
// where they leave it showing, and the pattern outside it.
TEST(Held, AFillUnderSquaresShowsWhereTheyLeaveIt) {
    const Outcome o = Play(Join({{Fill(0, 0, 20, 12, RGB(1, 2, 3))}, Squares(0, 0, 2, 5)}), false);
    Surface src(kSrcW, kSrcH);
    src.Pattern(0x77);
    const std::vector<std::uint32_t> strip = src.Pixels();
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            std::uint32_t want = (0x11u << 16) | (static_cast<std::uint32_t>(y) << 8) |
                                 static_cast<std::uint32_t>(x);
            if (x < 10 && y < 10) {
                const int c = x / 5, r = y / 5;
                want = strip[static_cast<std::size_t>((r + y % 5) * kSrcW + (c + r) % 3 + x % 5)];
            } else if (x < 20 && y < 12) {
                want = 0x010203;
            }
            ASSERT_EQ(o.bitmap[static_cast<std::size_t>(y * kW + x)], want)
                << "pixel (" << x << ", " << y << ")";
        }
    }
}

} // namespace
