// backing_test.cpp: windows' own pixels (platform/src/win/backing.h): a large backing gives back
// the pages that hold none of its kept parts and keeps those parts' pixels, a small one is left
// alone, and the main window in place under the menu bar keeps only the rows the bar covers.
#include "win_fixture.h"

#include <sys/mman.h>
#include <unistd.h>

#include "win/win_state.h"

using namespace wintest;

namespace {

constexpr int kWidth = 240;

std::size_t Page() {
    return static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// How many of the pages of a paged backing are resident.
std::size_t ResidentPages(const vantrel::win::Backing& pixels) {
    const std::size_t pages = (pixels.size() * sizeof(std::uint32_t) + Page() - 1) / Page();
    std::vector<unsigned char> in(pages);
    if (pages == 0 ||
        mincore(const_cast<std::uint32_t*>(pixels.data()), pages * Page(), in.data()) != 0) {
        return 0;
    }
    std::size_t n = 0;
    for (unsigned char c : in) {
        n += c & 1;
    }
    return n;
}

// The pages whose rows meet rows [top, bottom) of a backing kWidth wide.
std::size_t PagesOfRows(LONG top, LONG bottom) {
    const std::size_t rowBytes = kWidth * sizeof(std::uint32_t);
    const std::size_t first = top * rowBytes / Page();
    const std::size_t last = (bottom * rowBytes - 1) / Page();
    return last - first + 1;
}

vantrel::win::Backing Patterned(int rows) {
    vantrel::win::Backing pixels(static_cast<std::size_t>(kWidth) * rows);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<std::uint32_t>(i * 2654435761u) | 1u;
    }
    return pixels;
}

struct Kept {
    const char* name;
    int rows;
    std::vector<RECT> parts;
    std::size_t residentAfter; // pages still resident; SIZE_MAX: a heap backing, left whole
};

class BackingCases : public ::testing::TestWithParam<Kept> {};

TEST_P(BackingCases, GivesBackWhatNoKeptPartMeetsAndKeepsTheParts) {
    const Kept& k = GetParam();
    vantrel::win::Backing pixels = Patterned(k.rows);
    const vantrel::win::Backing before = pixels;
    const bool paged = k.residentAfter != SIZE_MAX;
    if (paged) {
        ASSERT_EQ(ResidentPages(pixels),
                  (pixels.size() * sizeof(std::uint32_t) + Page() - 1) / Page());
    }
    vantrel::gdi::AsideParts kept;
    for (const RECT& r : k.parts) {
        kept.parts[kept.count++] = r;
    }
    vantrel::win::GiveBackAllBut(pixels, kWidth, kept);
    if (paged) {
        EXPECT_EQ(ResidentPages(pixels), k.residentAfter);
    } else {
        EXPECT_TRUE(pixels == before);
    }
    for (const RECT& r : k.parts) {
        for (LONG y = r.top; y < r.bottom; ++y) {
            for (LONG x = r.left; x < r.right; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * kWidth + x;
                ASSERT_EQ(pixels[i], before[i]) << "at " << x << "," << y;
            }
        }
    }
    // Written again, a page given back holds what is written.
    pixels[0] = 0x00123456;
    EXPECT_EQ(pixels[0], 0x00123456u);
}

INSTANTIATE_TEST_SUITE_P(
    Parts, BackingCases,
    ::testing::Values(
        // The main window under the menu bar: its bottom 26 rows are all it keeps.
        Kept{"MenuBarRows", 296, {RECT{0, 270, 240, 296}}, PagesOfRows(270, 296)},
        // A box in the middle keeps the pages of its rows, whatever its columns.
        Kept{"MiddleBox", 296, {RECT{20, 100, 60, 140}}, PagesOfRows(100, 140)},
        Kept{"TwoParts",
             296,
             {RECT{0, 0, 240, 10}, RECT{0, 286, 240, 296}},
             PagesOfRows(0, 10) + PagesOfRows(286, 296)},
        Kept{"Nothing", 296, {}, 0}, Kept{"EmptyPart", 296, {RECT{10, 50, 10, 60}}, 0},
        // A small backing lives on the heap: nothing is given back.
        Kept{"SmallBacking", 20, {RECT{0, 0, 10, 1}}, SIZE_MAX}),
    [](const ::testing::TestParamInfo<Kept>& info) { return std::string(info.param.name); });

class BackingTest : public WinTest {};

TEST_F(BackingTest, TheMainWindowInPlaceKeepsOnlyTheRowsTheMenuBarCovers) {
    RegisterTestClass();
    HWND hwnd = MakeDefaultWindow();
    SHMENUBARINFO mbi = ProgramMenuBar(hwnd);
    ASSERT_TRUE(SHCreateMenuBar(&mbi));
    FillClient(hwnd, RGB(255, 0, 0), RECT{0, 0, 240, 296});
    const vantrel::win::Window* w = vantrel::win::FindWindowRecord(hwnd);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(ResidentPages(w->pixels), PagesOfRows(270, 296));
    EXPECT_EQ(ScreenAt(0, 26), 0x00FF0000u);
    // Taken back (a context over its own pixels), the window holds its whole picture again.
    HDC own = vantrel::win::OpenBackingDc(*vantrel::win::FindWindowRecord(hwnd));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(w->pixels[0], 0x00FF0000u);
    EXPECT_EQ(w->pixels[static_cast<std::size_t>(269) * kWidth + 239], 0x00FF0000u);
    vantrel::win::CloseBackingDc(*vantrel::win::FindWindowRecord(hwnd), own);
}

} // namespace
