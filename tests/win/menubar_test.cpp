// menubar_test.cpp: the shell's menu bar from the program's resources: its place, the Tools
// popup it drops up, each item's command to the parent, and closing the popup by a tap outside.
#include "win_fixture.h"

#include <deque>
#include <string>

#include "../res/res_builder.h"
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
        SHMENUBARINFO mbi = ProgramMenuBar(main_);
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

// Moved above the top of the screen, the bar has no room for its popup: it opens empty rather
// than with a negative height.
TEST_F(MenuBarTest, APopupWithNoRoomAboveTheBarHasNoArea) {
    for (int top : {0, -100, -100000}) {
        SCOPED_TRACE(top);
        ASSERT_TRUE(MoveWindow(bar_, 0, top, 240, 26, TRUE));
        SendMessageW(bar_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
        RECT r = PopupRect();
        EXPECT_GE(r.bottom, r.top);
        EXPECT_GE(r.right, r.left);
        SendMessageW(bar_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10)); // closes it
        EXPECT_EQ(vantrel::win::OpenPopup(), 0u);
    }
    Pump();
    EXPECT_TRUE(IsWindow(bar_));
}

// A module holding one menu bar description (RCDATA 1) and one menu (MENU 1).
struct BarCase {
    std::string name;
    restest::Bytes description;
    restest::Bytes menu;
    bool makesBar;
};

restest::Bytes Words(std::initializer_list<unsigned> words) {
    restest::Bytes b;
    for (unsigned w : words) {
        restest::Put16(b, w);
    }
    return b;
}
restest::Bytes Text(restest::Bytes b, const std::u16string& text, bool terminated = true) {
    for (char16_t c : text) {
        restest::Put16(b, c);
    }
    if (terminated) {
        restest::Put16(b, 0);
    }
    return b;
}
restest::Bytes Join(restest::Bytes a, const restest::Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(MenuBarTest, MalformedDescriptionsAndMenusInAModuleMakeNoBar) {
    const unsigned dropDown = TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE;
    const restest::Bytes button = Words({0, 100, TBSTATE_ENABLED, dropDown, 0, 0, 0});
    const restest::Bytes desc = Join(Words({1, 1}), button);
    const restest::Bytes header = Words({0, 0});
    const restest::Bytes exit = Text(Words({MF_END, 5}), u"Exit");
    const restest::Bytes menu =
        Join(Text(Join(header, Words({MF_POPUP | MF_END})), u"Tools"), exit);
    restest::Bytes deep = header;
    for (int i = 0; i < 10; ++i) {
        deep = Text(Join(deep, Words({MF_POPUP | MF_END})), u"P");
    }
    deep = Join(deep, exit);
    restest::Bytes endless = Text(Join(header, Words({MF_POPUP | MF_END})), u"Tools");
    for (int i = 0; i < 300; ++i) {
        endless = Text(Join(endless, Words({0, 5})), u"x");
    }
    const std::vector<BarCase> cases = {
        {"good", desc, menu, true},
        {"description_cut", Words({1}), menu, false},
        {"no_buttons", Words({1, 0}), menu, false},
        {"too_many_buttons", Join(Words({1, 9}), button), menu, false},
        {"buttons_cut", Join(Words({1, 2}), button), menu, false},
        {"popup_index_past_menu", Join(Words({1, 1}), Words({0, 100, 4, dropDown, 0, 0, 1})), menu,
         false},
        {"popup_index_not_a_popup", desc, Join(header, exit), false},
        {"no_menu", Join(Words({2, 1}), button), menu, false},
        {"menu_version", desc, Join(Words({1, 0}), restest::Bytes(menu.begin() + 4, menu.end())),
         false},
        {"menu_header_past_end", desc,
         Join(Words({0, 0xFFFF}), restest::Bytes(menu.begin() + 4, menu.end())), false},
        {"menu_without_end", desc,
         Text(Join(Text(Join(header, Words({MF_POPUP | MF_END})), u"Tools"), Words({0, 5})),
              u"Exit"),
         false},
        {"menu_text_unterminated", desc,
         Text(Join(header, Words({MF_POPUP | MF_END})), u"Tools", false), false},
        {"menu_too_deep", desc, deep, false},
        {"menu_level_without_end", desc, endless, false},
        {"menu_empty", desc, {}, false},
    };
    static std::deque<restest::Bytes> images; // a module's bytes outlive it
    const std::size_t windows = vantrel::LiveWindows();
    for (const BarCase& c : cases) {
        SCOPED_TRACE(c.name);
        restest::Bytes image = restest::EmptyImage();
        restest::AddEntry(image, 10, 1, c.description);
        if (!c.menu.empty()) {
            restest::AddEntry(image, 4, 1, c.menu);
        }
        images.push_back(image);
        std::string error;
        HINSTANCE module =
            vantrel::RegisterModule(images.back().data(), images.back().size(), error);
        ASSERT_NE(module, nullptr) << error;
        SHMENUBARINFO mbi{};
        mbi.cbSize = sizeof mbi;
        mbi.hwndParent = main_;
        mbi.nToolBarId = 1;
        mbi.hInstRes = module;
        EXPECT_EQ(SHCreateMenuBar(&mbi) != FALSE, c.makesBar);
        EXPECT_EQ(mbi.hwndMB != nullptr, c.makesBar);
        if (c.makesBar) {
            EXPECT_TRUE(DestroyWindow(mbi.hwndMB));
        }
        EXPECT_EQ(vantrel::LiveWindows(), windows);
    }
}

} // namespace
