// present_test.cpp: a window drawing straight onto the screen where nothing covers it and getting
// its pixels back when it is covered or moved, and a back buffer presented again handing the host
// only what was drawn on it since, or the whole when anything else drew on the window.
#include "win_fixture.h"

#include <string>

using namespace wintest;

namespace {

constexpr std::uint32_t kRed = 0x00FF0000;
constexpr std::uint32_t kGreen = 0x0000FF00;
constexpr std::uint32_t kBlack = 0x00000000;
constexpr std::uint32_t kWhite = 0x00FFFFFF;

// The headless host, showing pixels: every rectangle the window system presents is written down.
class RecordingHost : public vantrel::Host {
  public:
    explicit RecordingHost(std::unique_ptr<vantrel::Host> inner) : inner_(std::move(inner)) {}
    bool Open(std::string& error) override { return inner_->Open(error); }
    void SetTitle(const std::u16string& title) override { inner_->SetTitle(title); }
    void SetIcon(int w, int h, const std::uint32_t* argb) override { inner_->SetIcon(w, h, argb); }
    void Present(const std::uint32_t*, int, const RECT& changed) override {
        presented.push_back(changed);
    }
    bool WaitInput(vantrel::HostEvent& e, double deadlineMs) override {
        return inner_->WaitInput(e, deadlineMs);
    }
    std::uint32_t NowMs() override { return inner_->NowMs(); }
    double FramePeriodMs() override { return 0; }
    void BringToFront() override { inner_->BringToFront(); }
    void Close() override { inner_->Close(); }
    void Wake() override { inner_->Wake(); }
    std::vector<RECT> presented;

  private:
    std::unique_ptr<vantrel::Host> inner_;
};

bool Covers(const RECT& outer, const RECT& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

std::string Text(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

class PresentTest : public WinTest {
  protected:
    void SetUp() override {
        WinTest::SetUp();
        recording_ = std::make_unique<RecordingHost>(std::move(host_));
        vantrel::SetHost(recording_.get());
        RegisterTestClass();
        window_ = CreateWindowExW(0, u"TESTWND", u"w", WS_VISIBLE, 0, 26, 240, 100, nullptr,
                                  nullptr, nullptr, nullptr);
        back_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateCompatibleBitmap(back_, 240, 100);
        kept_ = SelectObject(back_, bitmap_);
    }
    void TearDown() override {
        SelectObject(back_, kept_);
        DeleteObject(bitmap_);
        DeleteDC(back_);
        vantrel::ResetWindowSystem();
        vantrel::SetHost(nullptr);
        recording_.reset();
    }
    // The game's present: the whole back buffer onto the window.
    void PresentBack() {
        HDC dc = GetDC(window_);
        BitBlt(dc, 0, 0, 240, 100, back_, 0, 0, SRCCOPY);
        ReleaseDC(window_, dc);
    }
    RECT LastPresented() { return recording_->presented.back(); }
    // The window's 240 x 100 on the screen against the back buffer, pixel for pixel.
    bool ScreenShowsBack() {
        std::vector<std::uint32_t> screen;
        vantrel::ReadScreen(screen);
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 240; ++x) {
                const COLORREF c = GetPixel(back_, x, y);
                const std::uint32_t p = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
                if (screen[static_cast<std::size_t>(y + 26) * vantrel::kScreenWidth + x] != p) {
                    return false;
                }
            }
        }
        return true;
    }

    std::unique_ptr<RecordingHost> recording_;
    HWND window_ = nullptr;
    HDC back_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ kept_ = nullptr;
};

TEST_F(PresentTest, AWindowKeepsWhatItDrewOnTheScreenWhenCoveredUncoveredAndMoved) {
    FillClient(window_, RGB(255, 0, 0), RECT{0, 0, 240, 100}); // uncovered: onto the screen
    EXPECT_EQ(ScreenAt(55, 55), kRed);
    HWND high = CreateWindowExW(0, u"TESTWND", u"high", WS_VISIBLE, 50, 50, 20, 20, nullptr,
                                nullptr, nullptr, nullptr);
    FillClient(high, RGB(0, 0, 0), RECT{0, 0, 20, 20});
    EXPECT_EQ(ScreenAt(55, 55), kBlack);
    EXPECT_EQ(ScreenAt(45, 55), kRed);
    FillClient(window_, RGB(0, 255, 0), RECT{0, 0, 240, 50}); // covered: onto its own pixels
    EXPECT_EQ(ScreenAt(55, 55), kBlack);
    EXPECT_EQ(ScreenAt(45, 55), kGreen);
    ShowWindow(high, SW_HIDE);
    EXPECT_EQ(ScreenAt(55, 55), kGreen);
    EXPECT_EQ(ScreenAt(55, 110), kRed);
    FillClient(window_, RGB(0, 0, 0), RECT{0, 90, 10, 100}); // uncovered again
    ASSERT_TRUE(MoveWindow(window_, 0, 60, 240, 100, FALSE));
    EXPECT_EQ(ScreenAt(55, 65), kGreen);
    EXPECT_EQ(ScreenAt(5, 155), kBlack);
    EXPECT_EQ(ScreenAt(55, 145), kRed);
}

TEST_F(PresentTest, APresentAgainHandsOnOnlyWhatWasDrawnSince) {
    Fill(back_, RGB(255, 255, 255), RECT{0, 0, 240, 100});
    PresentBack(); // the first frame: the whole window, with the top bar's caption
    EXPECT_TRUE(Covers(LastPresented(), RECT{0, 26, 240, 126}));
    Fill(back_, RGB(0, 0, 0), RECT{30, 30, 40, 40});
    Fill(back_, RGB(255, 0, 0), RECT{200, 90, 210, 95});
    PresentBack();
    EXPECT_EQ(Text(LastPresented()), "30,56 210,121");
    EXPECT_TRUE(ScreenShowsBack());
    // Nothing drawn: still a frame for the host (it paces frames), with nothing in it.
    const std::size_t before = recording_->presented.size();
    PresentBack();
    ASSERT_EQ(recording_->presented.size(), before + 1);
    const RECT none = recording_->presented.back();
    EXPECT_TRUE(none.right <= none.left || none.bottom <= none.top);
    EXPECT_EQ(ScreenAt(35, 60), kBlack);
    EXPECT_EQ(ScreenAt(100, 60), kWhite);
}

// The program's own arrangement and the boxes it opens: windows over part of the window. A
// present again hands on only what was drawn where the window shows, the screen shows the back
// buffer there and the covering windows elsewhere, and once they go, the parts they covered show
// what was drawn under them.
TEST_F(PresentTest, APartlyCoveredWindowPresentsOnlyWhatChangedWhereItShows) {
    struct Case {
        const char* what;
        std::vector<RECT> over; // screen pixels
        RECT drawnShown;        // back buffer pixels, where the window shows
        RECT drawnCovered;      // back buffer pixels, under a covering window
        const char* presented;  // what the second present hands on
    };
    const Case cases[] = {
        {"a bar over its bottom rows",
         {RECT{0, 100, 240, 126}},
         RECT{30, 30, 60, 60},
         RECT{10, 80, 20, 90},
         "30,56 60,86"},
        {"a drop-up menu over it and the bar",
         {RECT{0, 100, 240, 126}, RECT{0, 60, 100, 100}},
         RECT{150, 10, 160, 20},
         RECT{10, 50, 20, 60},
         "150,36 160,46"},
        {"a box over its middle rows",
         {RECT{0, 40, 240, 90}},
         RECT{0, 70, 240, 100},
         RECT{50, 20, 60, 30},
         "0,96 240,126"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<HWND> over;
        for (const RECT& r : c.over) {
            over.push_back(CreateWindowExW(0, u"TESTWND", u"over", WS_VISIBLE, r.left, r.top,
                                           r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                                           nullptr, nullptr));
            FillClient(over.back(), RGB(0, 0, 0), RECT{0, 0, 240, 100});
        }
        Fill(back_, RGB(255, 255, 255), RECT{0, 0, 240, 100});
        PresentBack();
        Fill(back_, RGB(255, 0, 0), c.drawnShown);
        Fill(back_, RGB(0, 255, 0), c.drawnCovered);
        PresentBack();
        EXPECT_EQ(Text(LastPresented()), c.presented);
        for (const RECT& r : c.over) {
            EXPECT_EQ(ScreenAt(r.left, r.top), kBlack);
            EXPECT_EQ(ScreenAt(r.right - 1, r.bottom - 1), kBlack);
        }
        EXPECT_EQ(ScreenAt(c.drawnShown.left, c.drawnShown.top + 26), kRed);
        for (HWND h : over) {
            DestroyWindow(h);
        }
        EXPECT_TRUE(ScreenShowsBack());
    }
}

TEST_F(PresentTest, AnythingElseDrawnOnTheWindowMakesTheNextPresentWhole) {
    Fill(back_, RGB(255, 255, 255), RECT{0, 0, 240, 100});
    PresentBack();
    struct Case {
        const char* what;
        std::function<void()> between;
    };
    const Case cases[] = {
        {"another context",
         [&] {
             FillClient(window_, RGB(0, 255, 0), RECT{0, 0, 240, 100});
         }},
        {"a window over it and gone",
         [&] {
             HWND high = CreateWindowExW(0, u"TESTWND", u"high", WS_VISIBLE, 50, 50, 20, 20,
                                         nullptr, nullptr, nullptr, nullptr);
             FillClient(high, RGB(0, 0, 0), RECT{0, 0, 20, 20});
             FillClient(window_, RGB(0, 255, 0), RECT{0, 0, 240, 100});
             DestroyWindow(high);
         }},
        {"a copy of another rectangle",
         [&] {
             HDC dc = GetDC(window_);
             BitBlt(dc, 0, 0, 100, 100, back_, 0, 0, SRCCOPY);
             Fill(dc, RGB(0, 255, 0), RECT{0, 0, 240, 100});
             ReleaseDC(window_, dc);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.between();
        Fill(back_, RGB(0, 0, 255), RECT{5, 5, 6, 6});
        PresentBack();
        EXPECT_TRUE(Covers(LastPresented(), RECT{0, 26, 240, 126}));
        EXPECT_TRUE(ScreenShowsBack());
    }
}

} // namespace
