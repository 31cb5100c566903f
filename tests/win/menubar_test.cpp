// menubar_test.cpp: the shell's menu bar from the program's resources: its place, the Tools
// popup it drops up, each item's command to the parent, and closing the popup by a tap outside.
#include "win_fixture.h"

#include "vantrel/gdi.h"

using namespace wintest;
using K = vantrel::HostEvent::Kind;

namespace {

class MenuBarTest : public WinTest {
  protected:
    void SetUp() override {
        WinTest::SetUp();
        RegisterTestClass();
        main_ = MakeDefaultWindow(u"Main");
        SHMENUBARINFO mbi{};
        mbi.cbSize = sizeof(mbi);
        mbi.hwndParent = main_;
        mbi.nToolBarId = 102;
        mbi.hInstRes = vantrel::ProgramModule();
        ASSERT_TRUE(SHCreateMenuBar(&mbi));
        bar_ = mbi.hwndMB;
        ASSERT_TRUE(IsWindow(bar_));
    }
    void Tap(int x, int y) {
        events_.push_back(Pen(K::PenDown, x, y));
        events_.push_back(Pen(K::PenUp, x, y));
    }
    RECT PopupRect() {
        RECT r{0, 0, 0, 0};
        GetWindowRect(vantrel::win::AsHwnd(vantrel::win::OpenPopup()), &r);
        return r;
    }
    std::vector<WPARAM> Commands() {
        std::vector<WPARAM> out;
        for (const Seen& s : Log()) {
            if (s.hwnd == main_ && s.message == WM_COMMAND) {
                out.push_back(s.wParam);
            }
        }
        return out;
    }
    HWND main_ = nullptr;
    HWND bar_ = nullptr;
};

TEST_F(MenuBarTest, LiesAcrossTheBottomAboveEveryOtherWindow) {
    RECT r;
    ASSERT_TRUE(GetWindowRect(bar_, &r));
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 296);
    EXPECT_EQ(r.right, 240);
    EXPECT_EQ(r.bottom, 322);
    HWND later = MakeDefaultWindow(u"Later");
    SetForegroundWindow(later);
    HDC dc = GetDC(later);
    RECT all{0, 0, 240, 296};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(later, dc);
    // The bar's light grey still shows at its right end, where there is no text.
    std::uint32_t p = ScreenAt(235, 310);
    EXPECT_GT(p & 0xFF, 0xA0u);
    EXPECT_GT((p >> 16) & 0xFF, 0xA0u);
}

TEST_F(MenuBarTest, EachItemOfTheToolsPopupSendsItsCommandToTheParent) {
    struct Case {
        int rowTop; // from the popup's top: a 1-pixel frame, 22-pixel items, an 8-pixel separator
        WPARAM command;
    };
    const Case cases[] = {{1, 40003}, {23, 40005}, {1 + 2 * 22 + 8, 40004}};
    for (const Case& c : cases) {
        Log().clear();
        Tap(20, 309);
        Pump();
        ASSERT_NE(vantrel::win::OpenPopup(), 0u);
        RECT p = PopupRect();
        EXPECT_EQ(p.bottom, 296);
        EXPECT_EQ(p.top, 296 - (2 + 3 * 22 + 8));
        Tap(p.left + 20, p.top + c.rowTop + 11);
        Pump();
        EXPECT_EQ(vantrel::win::OpenPopup(), 0u);
        EXPECT_EQ(Commands(), std::vector<WPARAM>{c.command});
        // The pen taps themselves never reached the main window.
        EXPECT_EQ(CountSeen(main_, WM_LBUTTONDOWN), 0u);
    }
}

TEST_F(MenuBarTest, SeparatorKeepsThePopupAndATapOutsideClosesItWithoutACommand) {
    Tap(20, 309);
    Pump();
    RECT p = PopupRect();
    ASSERT_FALSE(p.bottom == 0);
    Tap(p.left + 20, p.top + 1 + 2 * 22 + 4); // the separator
    Pump();
    EXPECT_NE(vantrel::win::OpenPopup(), 0u);
    Tap(200, 100); // on the main window, outside the popup
    Pump();
    EXPECT_EQ(vantrel::win::OpenPopup(), 0u);
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(CountSeen(main_, WM_LBUTTONDOWN), 0u); // the closing tap is not passed on
    Tap(200, 100);
    Pump();
    EXPECT_EQ(CountSeen(main_, WM_LBUTTONDOWN), 1u);
    // The Tools button toggles its popup.
    Tap(20, 309);
    Tap(20, 309);
    Pump();
    EXPECT_EQ(vantrel::win::OpenPopup(), 0u);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(MenuBarTest, GoesWithItsParentAndAnOpenPopupGoesWithIt) {
    std::size_t drawingObjects = vantrel::LiveGdiObjects();
    Tap(20, 309);
    Pump();
    ASSERT_NE(vantrel::win::OpenPopup(), 0u);
    EXPECT_EQ(vantrel::LiveWindows(), 3u);
    EXPECT_TRUE(DestroyWindow(bar_));
    EXPECT_EQ(vantrel::LiveWindows(), 1u);
    EXPECT_FALSE(DestroyWindow(bar_));
    SHMENUBARINFO mbi{};
    mbi.hwndParent = main_;
    mbi.nToolBarId = 102;
    mbi.hInstRes = vantrel::ProgramModule();
    ASSERT_TRUE(SHCreateMenuBar(&mbi));
    DestroyWindow(main_);
    EXPECT_EQ(vantrel::LiveWindows(), 0u);
    EXPECT_EQ(vantrel::LiveGdiObjects(), drawingObjects);
}

TEST_F(MenuBarTest, MissingOrMalformedDescriptionsMakeNoBar) {
    std::size_t before = vantrel::LiveWindows();
    const UINT ids[] = {0, 3, 101, 103, 105, 999};
    for (UINT id : ids) {
        SHMENUBARINFO mbi{};
        mbi.hwndParent = main_;
        mbi.nToolBarId = id;
        mbi.hInstRes = vantrel::ProgramModule();
        EXPECT_FALSE(SHCreateMenuBar(&mbi)) << id;
        EXPECT_EQ(mbi.hwndMB, nullptr);
    }
    SHMENUBARINFO noModule{};
    noModule.hwndParent = main_;
    noModule.nToolBarId = 102;
    EXPECT_FALSE(SHCreateMenuBar(&noModule));
    EXPECT_EQ(vantrel::LiveWindows(), before);
}

} // namespace
