// exposure_test.cpp: a window destroyed, hidden, moved or made smaller over another: the window
// beneath gets a WM_PAINT for what came into view (clipped to what of it shows, the background
// erased first), and no other window is asked to paint.
#include "win_fixture.h"

#include <functional>
#include <map>
#include <vector>

using namespace wintest;

namespace {

struct Paint {
    RECT area;
    bool erased; // WM_ERASEBKGND came inside its BeginPaint
};

class ExposureTest : public WinTest {
  protected:
    void SetUp() override {
        WinTest::SetUp();
        RegisterTestClass();
        // Every repaint notes what it was asked to paint and settles it.
        Hook() = [this](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (msg == WM_ERASEBKGND) {
                erased_ = true;
            }
            if (msg != WM_PAINT) {
                return DefWindowProcW(hwnd, msg, wParam, lParam);
            }
            PAINTSTRUCT ps;
            erased_ = false;
            BeginPaint(hwnd, &ps);
            paints_[hwnd].push_back(Paint{ps.rcPaint, erased_});
            EndPaint(hwnd, &ps);
            return 0;
        };
    }
    HWND Make(const char16_t* title, RECT r) {
        return CreateWindowExW(0, u"TESTWND", title, WS_VISIBLE, r.left, r.top, r.right - r.left,
                               r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
    }
    std::map<HWND, std::vector<Paint>> paints_;
    bool erased_ = false;
};

// Whether a painted area is the one wanted, side by side.
::testing::AssertionResult IsArea(const RECT& got, const RECT& want) {
    if (got.left == want.left && got.top == want.top && got.right == want.right &&
        got.bottom == want.bottom) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "painted (" << got.left << ", " << got.top << ")-(" << got.right << ", " << got.bottom
           << "), not (" << want.left << ", " << want.top << ")-(" << want.right << ", "
           << want.bottom << ")";
}

struct Case {
    const char* name;
    bool withCover;                   // a third window over (20, 60)-(70, 160), above the others
    std::function<void(HWND)> change; // done to the upper window, at (20, 60)-(120, 160)
    RECT uncovered;                   // what the lower window must repaint, in its client pixels
};

class ExposureCaseTest : public ExposureTest, public ::testing::WithParamInterface<Case> {};

// The lower window lies at (0, 26)-(240, 322): its client point (x, y) is screen (x, y + 26).
TEST_P(ExposureCaseTest, TheWindowBeneathRepaintsWhatCameIntoView) {
    const Case& c = GetParam();
    HWND lower = Make(u"Lower", RECT{0, 26, 240, 322});
    HWND upper = Make(u"Upper", RECT{20, 60, 120, 160});
    HWND cover = c.withCover ? Make(u"Cover", RECT{20, 60, 70, 160}) : nullptr;
    Pump();
    paints_.clear();
    std::uint64_t framesBefore = vantrel::PresentedFrames();
    c.change(upper);
    Pump();
    const std::vector<Paint>& got = paints_[lower];
    if (c.uncovered.right <= c.uncovered.left) {
        EXPECT_TRUE(got.empty()) << "nothing came into view, yet the window was asked to paint";
    } else {
        ASSERT_EQ(got.size(), 1u);
        EXPECT_TRUE(IsArea(got[0].area, c.uncovered));
        EXPECT_TRUE(got[0].erased) << "the uncovered background was not erased";
        EXPECT_GT(vantrel::PresentedFrames(), framesBefore);
    }
    if (cover != nullptr) {
        EXPECT_TRUE(paints_[cover].empty()) << "a window above the change was asked to paint";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ExposureCaseTest,
    ::testing::Values(
        Case{"Destroyed", false, [](HWND w) { DestroyWindow(w); }, RECT{20, 34, 120, 134}},
        Case{"Hidden", false, [](HWND w) { ShowWindow(w, SW_HIDE); }, RECT{20, 34, 120, 134}},
        Case{"MovedRight", false, [](HWND w) { MoveWindow(w, 60, 60, 100, 100, FALSE); },
             RECT{20, 34, 60, 134}},
        Case{"MovedAway", false, [](HWND w) { MoveWindow(w, 130, 200, 100, 100, FALSE); },
             RECT{20, 34, 120, 134}},
        Case{"MadeNarrower", false, [](HWND w) { MoveWindow(w, 20, 60, 50, 100, FALSE); },
             RECT{70, 34, 120, 134}},
        Case{"MadeLarger", false, [](HWND w) { MoveWindow(w, 20, 60, 150, 150, FALSE); },
             RECT{0, 0, 0, 0}},
        Case{"LeftInPlace", false, [](HWND w) { MoveWindow(w, 20, 60, 100, 100, TRUE); },
             RECT{0, 0, 0, 0}},
        // Only what no other window still covers comes into view.
        Case{"DestroyedUnderACover", true, [](HWND w) { DestroyWindow(w); },
             RECT{70, 34, 120, 134}}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// The top bar lies over every window: what goes on under it stays out of view.
TEST_F(ExposureTest, WhatTheTopBarCoversIsNeverUncovered) {
    HWND lower = Make(u"Lower", RECT{0, 0, 240, 296});
    HWND upper = Make(u"Upper", RECT{20, 0, 120, 100});
    Pump();
    paints_.clear();
    DestroyWindow(upper);
    Pump();
    ASSERT_EQ(paints_[lower].size(), 1u);
    EXPECT_TRUE(IsArea(paints_[lower][0].area, RECT{20, 26, 120, 100}));
}

// A window hidden over two others: each repaints its own part of what it uncovered.
TEST_F(ExposureTest, EveryWindowBeneathRepaintsItsOwnPart) {
    HWND left = Make(u"Left", RECT{0, 26, 120, 296});
    HWND right = Make(u"Right", RECT{120, 26, 240, 296});
    HWND over = Make(u"Over", RECT{100, 100, 140, 140});
    Pump();
    paints_.clear();
    ShowWindow(over, SW_HIDE);
    Pump();
    ASSERT_EQ(paints_[left].size(), 1u);
    EXPECT_TRUE(IsArea(paints_[left][0].area, RECT{100, 74, 120, 114}));
    ASSERT_EQ(paints_[right].size(), 1u);
    EXPECT_EQ(paints_[right][0].area.left, 0);
    EXPECT_EQ(paints_[right][0].area.right, 20);
    EXPECT_TRUE(paints_[over].empty());
}

// What the window beneath draws in its repaint is what the screen shows where the other was.
TEST_F(ExposureTest, TheRepaintReachesTheScreen) {
    HWND lower = Make(u"Lower", RECT{0, 26, 240, 296});
    HWND upper = Make(u"Upper", RECT{50, 50, 150, 150});
    Pump();
    HBRUSH red = CreateSolidBrush(RGB(0xFF, 0, 0));
    Hook() = [&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (msg != WM_PAINT || hwnd != lower) {
            return DefWindowProcW(hwnd, msg, wParam, lParam);
        }
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT all{0, 0, 240, 270};
        FillRect(dc, &all, red);
        EndPaint(hwnd, &ps);
        return 0;
    };
    DestroyWindow(upper);
    Pump();
    EXPECT_EQ(ScreenAt(100, 100) & 0xFFFFFF, 0xFF0000u) << "the uncovered part was not repainted";
    // The repaint's surface is clipped to the uncovered part: the rest keeps its pixels.
    EXPECT_EQ(ScreenAt(200, 200) & 0xFFFFFF, 0xFFFFFFu);
    DeleteObject(red);
}

} // namespace
