// misuse_test.cpp: the window system given bad handles, null out-parameters, extreme sizes and
// places, and procedures that destroy, end or quit from inside the calls that run them. Every
// case fails cleanly, touches nothing it does not own and leaves the system usable.
#include "win_fixture.h"

#include <climits>
#include <cstring>
#include <deque>
#include <cstdint>
#include <string>

#include "../res/res_builder.h"
#include "handles.h"
#include "vantrel/gdi.h"

using namespace wintest;
using K = vantrel::HostEvent::Kind;

namespace {

struct BadWindow {
    std::string name;
    std::uintptr_t value;
};

template <typename T> T As(std::uintptr_t v) {
    return reinterpret_cast<T>(v);
}

// A dialog template with a caption and no items, laid out as the resource compiler does.
std::vector<std::uint8_t> EmptyTemplate() {
    std::vector<std::uint8_t> b;
    auto w16 = [&](unsigned v) {
        b.push_back(static_cast<std::uint8_t>(v & 0xFF));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    w16(0); // style, low word
    w16(WS_POPUP >> 16);
    w16(0);
    w16(0); // extended style
    w16(0); // no items
    w16(0);
    w16(0);
    w16(100);
    w16(50);
    w16(0); // no menu
    w16(0); // the default class
    w16(u'B');
    w16(0);
    return b;
}

LPCDLGTEMPLATEW AsTemplate(const std::vector<std::uint8_t>& bytes) {
    return reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data());
}

class WinMisuseTest : public WinTest {
  protected:
    void SetUp() override {
        WinTest::SetUp();
        RegisterTestClass();
        main_ = MakeDefaultWindow(u"Main");
        ASSERT_NE(main_, nullptr);
    }
    // Bad window handles built around the live main window, so forgeries are near misses.
    std::vector<BadWindow> BadWindows() {
        HWND gone = MakeDefaultWindow(u"Gone");
        DestroyWindow(gone);
        HDC dc = GetDC(main_);
        std::uintptr_t dcValue = vantrel::HandleValue(dc);
        ReleaseDC(main_, dc);
        static int local = 0;
        const std::uintptr_t live = vantrel::HandleValue(main_);
        return {
            {"null", 0},
            {"stale", vantrel::HandleValue(gone)},
            {"dc_kind", dcValue},
            {"brush_kind", reinterpret_cast<std::uintptr_t>(GetStockObject(WHITE_BRUSH))},
            {"one", 1},
            {"all_ones", ~static_cast<std::uintptr_t>(0)},
            {"slot_beyond", live | vantrel::kHandleSlotMask},
            {"low_bit", live | 2},
            {"other_generation", live ^ vantrel::kHandleGenerationMask},
            {"high_bits", live | (static_cast<std::uintptr_t>(1) << 40)},
            {"pointer", reinterpret_cast<std::uintptr_t>(&local)},
        };
    }
    HWND main_ = nullptr;
};

TEST_F(WinMisuseTest, BadWindowHandlesFailEveryCallAndChangeNothing) {
    RECT before{};
    GetWindowRect(main_, &before);
    const std::size_t windows = vantrel::LiveWindows();
    const std::size_t objects = vantrel::LiveGdiObjects();
    for (const BadWindow& b : BadWindows()) {
        SCOPED_TRACE(b.name);
        HWND h = As<HWND>(b.value);
        RECT r{1, 2, 3, 4};
        EXPECT_FALSE(GetWindowRect(h, &r));
        EXPECT_FALSE(GetClientRect(h, &r));
        POINT p{1, 2};
        EXPECT_FALSE(ClientToScreen(h, &p));
        EXPECT_FALSE(MoveWindow(h, 0, 0, 10, 10, TRUE));
        EXPECT_FALSE(ShowWindow(h, SW_HIDE));
        EXPECT_FALSE(UpdateWindow(h));
        EXPECT_FALSE(InvalidateRect(h, nullptr, TRUE));
        PAINTSTRUCT ps;
        EXPECT_EQ(BeginPaint(h, &ps), nullptr);
        EXPECT_FALSE(EndPaint(h, &ps));
        EXPECT_EQ(GetDC(h), nullptr);
        EXPECT_EQ(ReleaseDC(h, nullptr), 0);
        EXPECT_FALSE(DestroyWindow(h));
        EXPECT_FALSE(IsWindow(h));
        EXPECT_EQ(SendMessageW(h, WM_CLOSE, 0, 0), 0);
        EXPECT_EQ(DefWindowProcW(h, WM_CLOSE, 0, 0), 0);
        if (b.value != 0) { // null posts to the thread
            EXPECT_FALSE(PostMessageW(h, WM_CLOSE, 0, 0));
        }
        WCHAR text[8] = {u'x', 0};
        EXPECT_EQ(GetWindowTextW(h, text, 8), 0);
        EXPECT_EQ(text[0], 0);
        MSG msg{main_, WM_KEYDOWN, 'A', 0, 0, {0, 0}};
        EXPECT_EQ(TranslateAcceleratorW(h, nullptr, &msg), 0);
        EXPECT_FALSE(EndDialog(h, 1));
        SHINITDLGINFO info{SHIDIM_FLAGS, h, SHIDIF_SIZEDLGFULLSCREEN};
        EXPECT_FALSE(SHInitDialog(&info));
        SHMENUBARINFO mb{};
        mb.cbSize = sizeof mb;
        mb.hwndParent = h;
        mb.nToolBarId = 100;
        mb.hInstRes = vantrel::ProgramModule();
        EXPECT_FALSE(SHCreateMenuBar(&mb));
        if (b.name != "low_bit") { // a flag in bit 0 is masked; these keep bit 1
            EXPECT_FALSE(SetForegroundWindow(h));
        }
    }
    RECT after{};
    GetWindowRect(main_, &after);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    EXPECT_EQ(vantrel::LiveWindows(), windows);
    EXPECT_EQ(vantrel::LiveGdiObjects(), objects);
    EXPECT_TRUE(IsWindow(main_));
}

TEST_F(WinMisuseTest, NullPointersAndEmptyBuffersAreRefused) {
    EXPECT_FALSE(GetWindowRect(main_, nullptr));
    EXPECT_FALSE(GetClientRect(main_, nullptr));
    EXPECT_EQ(BeginPaint(main_, nullptr), nullptr);
    EXPECT_FALSE(EndPaint(main_, nullptr));
    EXPECT_EQ(GetMessageW(nullptr, nullptr, 0, 0), -1);
    EXPECT_FALSE(TranslateMessage(nullptr));
    EXPECT_EQ(DispatchMessageW(nullptr), 0);
    EXPECT_EQ(TranslateAcceleratorW(main_, nullptr, nullptr), 0);
    WCHAR text[4] = {u'x', u'x', u'x', u'x'};
    EXPECT_EQ(GetWindowTextW(main_, nullptr, 4), 0);
    EXPECT_EQ(GetWindowTextW(main_, text, 0), 0);
    EXPECT_EQ(GetWindowTextW(main_, text, -5), 0);
    EXPECT_EQ(text[0], u'x'); // a buffer of no size is not written
    EXPECT_EQ(GetWindowTextW(main_, text, 1), 0);
    EXPECT_EQ(text[0], 0);
    EXPECT_EQ(text[1], u'x');
    EXPECT_EQ(GetWindowTextW(main_, text, 3), 2); // "Main" cut to fit
    EXPECT_EQ(text[2], 0);
    EXPECT_EQ(RegisterClassW(nullptr), 0);
    WNDCLASSW noName{};
    noName.lpfnWndProc = RecordingProc;
    EXPECT_EQ(RegisterClassW(&noName), 0);
    noName.lpszClassName = MAKEINTRESOURCEW(7);
    EXPECT_EQ(RegisterClassW(&noName), 0);
    // A name of more than 256 characters is refused, not kept cut short.
    const std::u16string tooLong(257, u'L');
    noName.lpszClassName = tooLong.c_str();
    EXPECT_EQ(RegisterClassW(&noName), 0);
    EXPECT_EQ(CreateWindowExW(0, tooLong.c_str(), u"x", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                              nullptr),
              nullptr);
    const std::u16string longest(256, u'L');
    noName.lpszClassName = longest.c_str();
    EXPECT_NE(RegisterClassW(&noName), 0);
    EXPECT_EQ(RegisterClassW(&noName), 0); // once only
    EXPECT_EQ(CreateWindowExW(0, nullptr, u"x", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(CreateWindowExW(0, MAKEINTRESOURCEW(0xBFFF), nullptr, 0, 0, 0, 1, 1, nullptr, nullptr,
                              nullptr, nullptr),
              nullptr);
    EXPECT_EQ(FindWindowW(MAKEINTRESOURCEW(1), nullptr), nullptr);
    EXPECT_FALSE(SHCreateMenuBar(nullptr));
    EXPECT_FALSE(SHInitDialog(nullptr));
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, nullptr, main_, nullptr, 0), -1);
    EXPECT_EQ(vantrel::LiveWindows(), 1u);
}

struct ExtremePlace {
    const char* name;
    int x, y, cx, cy;
};

// Places and sizes at the ends of int: no sum overflows, the screen and input stay in bounds.
TEST_F(WinMisuseTest, ExtremePlacesAndSizesStayInRange) {
    const ExtremePlace places[] = {
        {"max_corner", INT_MAX, INT_MAX, 100, 100},
        {"min_corner", INT_MIN + 1, INT_MIN + 1, 100, 100},
        {"max_size", 0, 0, INT_MAX, INT_MAX},
        {"negative_size", 10, 10, INT_MIN, -1},
        {"edge_and_size", INT_MAX - 10, 0, INT_MAX, 50},
        {"zero", 0, 0, 0, 0},
    };
    for (const ExtremePlace& p : places) {
        SCOPED_TRACE(p.name);
        HWND made = CreateWindowExW(0, u"TESTWND", u"far", WS_VISIBLE, p.x, p.y, p.cx, p.cy,
                                    nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(made, nullptr);
        RECT r{};
        ASSERT_TRUE(GetWindowRect(made, &r));
        EXPECT_GE(r.right, r.left);
        EXPECT_GE(r.bottom, r.top);
        EXPECT_TRUE(MoveWindow(main_, p.x, p.y, p.cx, p.cy, TRUE));
        ASSERT_TRUE(GetWindowRect(main_, &r));
        EXPECT_GE(r.right, r.left);
        EXPECT_GE(r.bottom, r.top);
        RECT all{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
        EXPECT_TRUE(InvalidateRect(main_, &all, TRUE));
        HDC dc = GetDC(made);
        Rectangle(dc, INT_MIN, INT_MIN, INT_MAX, INT_MAX);
        ReleaseDC(made, dc);
        events_ = {Pen(K::PenDown, 5, 100), Pen(K::PenMove, 6, 101), Pen(K::PenUp, 6, 101)};
        next_ = 0;
        Pump();
        std::vector<std::uint32_t> screen;
        vantrel::ReadScreen(screen);
        EXPECT_EQ(screen.size(),
                  static_cast<std::size_t>(vantrel::kScreenWidth) * vantrel::kScreenHeight);
        EXPECT_TRUE(DestroyWindow(made));
    }
}

TEST_F(WinMisuseTest, PenPointsAtTheEndsOfIntReachTheHolderWithoutOverflow) {
    Pump();
    Log().clear();
    events_ = {Pen(K::PenDown, 100, 100),         Pen(K::PenMove, INT_MIN, INT_MIN),
               Pen(K::PenMove, INT_MAX, INT_MAX), Pen(K::PenUp, INT_MIN, INT_MAX),
               Pen(K::PenMove, INT_MAX, INT_MIN), Pen(K::PenUp, INT_MIN, INT_MIN)};
    Pump();
    EXPECT_EQ(CountSeen(main_, WM_LBUTTONDOWN), 1u);
    EXPECT_EQ(CountSeen(main_, WM_MOUSEMOVE), 2u); // the held stroke only
    EXPECT_EQ(CountSeen(main_, WM_LBUTTONUP), 1u);
}

TEST_F(WinMisuseTest, AWindowWithNoAreaIsNotAskedToPaintForever) {
    int paints = 0;
    Hook() = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_PAINT && ++paints > 50) {
            DestroyWindow(h); // ends the test's loop should the request never settle
            return 0;
        }
        return DefWindowProcW(h, m, w, l);
    };
    HWND empty = CreateWindowExW(0, u"TESTWND", u"empty", WS_VISIBLE, 0, 30, 0, 40, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(empty, nullptr);
    Pump();
    EXPECT_LE(paints, 2);
    EXPECT_TRUE(IsWindow(empty));
    // Shrunk to nothing later: the same.
    paints = 0;
    MoveWindow(main_, 0, 26, 240, 0, TRUE);
    Pump();
    EXPECT_LE(paints, 2);
    EXPECT_TRUE(IsWindow(main_));
}

TEST_F(WinMisuseTest, DestroyedWhileItPaintsLeavesTheContextDead) {
    Pump();
    HDC kept = nullptr;
    Hook() = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_PAINT) {
            PAINTSTRUCT ps;
            kept = BeginPaint(h, &ps);
            EXPECT_NE(kept, nullptr);
            EXPECT_TRUE(DestroyWindow(h));
            RECT r{0, 0, 50, 50};
            EXPECT_EQ(FillRect(kept, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
            EXPECT_FALSE(BitBlt(kept, 0, 0, 10, 10, nullptr, 0, 0, BLACKNESS));
            EXPECT_FALSE(EndPaint(h, &ps));
            return 0;
        }
        return DefWindowProcW(h, m, w, l);
    };
    const std::size_t objects = vantrel::LiveGdiObjects();
    InvalidateRect(main_, nullptr, TRUE);
    Pump();
    EXPECT_FALSE(IsWindow(main_));
    EXPECT_EQ(vantrel::LiveGdiObjects(), objects);
    EXPECT_EQ(ReleaseDC(main_, kept), 0);
}

TEST_F(WinMisuseTest, ContextsOfAResizedOrDestroyedWindowAreDead) {
    HDC dc = GetDC(main_);
    ASSERT_NE(dc, nullptr);
    MoveWindow(main_, 0, 26, 120, 100, FALSE);
    EXPECT_EQ(SetPixel(dc, 0, 0, 0), CLR_INVALID);
    EXPECT_EQ(ReleaseDC(main_, dc), 0);
    dc = GetDC(main_);
    ASSERT_NE(dc, nullptr);
    DestroyWindow(main_);
    EXPECT_EQ(SetPixel(dc, 0, 0, 0), CLR_INVALID);
    EXPECT_EQ(ReleaseDC(main_, dc), 0);
}

TEST_F(WinMisuseTest, DestroyingInsideCreateAndSendingWhileDestroying) {
    Hook() = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_CREATE) {
            EXPECT_TRUE(DestroyWindow(h));
            EXPECT_FALSE(DestroyWindow(h));
            return 0;
        }
        if (m == WM_DESTROY) {
            // Still reachable while it goes, but it cannot be destroyed twice or moved.
            EXPECT_EQ(SendMessageW(h, WM_NULL, 0, 0), 0);
            EXPECT_FALSE(DestroyWindow(h));
            EXPECT_FALSE(MoveWindow(h, 0, 0, 5, 5, TRUE));
            EXPECT_TRUE(PostMessageW(h, WM_NULL, 0, 0));
            return 0;
        }
        return DefWindowProcW(h, m, w, l);
    };
    EXPECT_EQ(MakeDefaultWindow(u"Short"), nullptr);
    EXPECT_EQ(vantrel::LiveWindows(), 1u);
    EXPECT_TRUE(DestroyWindow(main_));
    EXPECT_EQ(vantrel::LiveWindows(), 0u);
    EXPECT_TRUE(vantrel::win::Sys().queue.empty()); // what it posted to itself went with it
}

// A template cut short inside a module's resource is read no further than the resource, whatever
// module the call names and whatever type the resource has.
TEST_F(WinMisuseTest, ATemplateCutShortInAResourceIsNotReadPastIt) {
    std::vector<std::uint8_t> cut = EmptyTemplate();
    cut[8] = 1; // one item, which is not there
    std::vector<std::uint8_t> unterminated = EmptyTemplate();
    unterminated.resize(unterminated.size() - 2);        // the caption's zero is gone
    static std::deque<std::vector<std::uint8_t>> images; // a module's bytes outlive it
    int entries = 0;
    for (const auto& data : {cut, unterminated}) {
        for (int type : {5, 10}) {
            SCOPED_TRACE(type);
            restest::Bytes image = restest::EmptyImage();
            restest::AddEntry(image, type, 1, data);
            // Exactly as long as its last entry, so a read past the entry leaves the image.
            images.emplace_back(image.begin(),
                                image.begin() + (image.size() - (4 - data.size() % 4) % 4));
            std::string error;
            HINSTANCE module =
                vantrel::RegisterModule(images.back().data(), images.back().size(), error);
            ASSERT_NE(module, nullptr) << error;
            HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(type));
            auto tmpl = static_cast<LPCDLGTEMPLATEW>(LockResource(LoadResource(module, found)));
            ASSERT_NE(tmpl, nullptr);
            for (HINSTANCE named : {module, static_cast<HINSTANCE>(nullptr)}) {
                EXPECT_EQ(DialogBoxIndirectParamW(named, tmpl, main_, nullptr, 0), -1);
            }
            ++entries;
        }
    }
    EXPECT_EQ(entries, 4);
    EXPECT_EQ(vantrel::LiveWindows(), 1u);
}

// Dialog procedures that misbehave in the ways a dialog can.
struct DialogCase {
    const char* name;
    INT_PTR (*proc)(HWND, UINT, WPARAM, LPARAM);
    INT_PTR result;
    bool quitLeft;
};

INT_PTR CALLBACK EndTwice(HWND dlg, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_INITDIALOG) {
        EXPECT_TRUE(EndDialog(dlg, 7));
        EXPECT_TRUE(EndDialog(dlg, 8)); // the last word counts
        return 1;
    }
    return 0;
}
INT_PTR CALLBACK DestroyAtInit(HWND dlg, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_INITDIALOG) {
        EXPECT_TRUE(DestroyWindow(dlg));
        EXPECT_FALSE(EndDialog(dlg, 3));
        return 1;
    }
    return 0;
}
INT_PTR CALLBACK DestroyWhileErasing(HWND dlg, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_ERASEBKGND) {
        DestroyWindow(dlg);
        return 0;
    }
    return 0;
}
INT_PTR CALLBACK DestroyWhilePainting(HWND dlg, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_PAINT) {
        DestroyWindow(dlg);
        return 0; // falls through to the default painting
    }
    return 0;
}
INT_PTR CALLBACK QuitInside(HWND, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_INITDIALOG) {
        PostQuitMessage(4);
        return 1;
    }
    return 0;
}
INT_PTR CALLBACK Inner(HWND dlg, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_INITDIALOG) {
        // Ends its owner first, then itself: each loop returns its own result.
        EXPECT_TRUE(EndDialog(vantrel::win::AsHwnd(vantrel::win::Sys().modal.front()), 11));
        EXPECT_TRUE(EndDialog(dlg, 12));
        return 1;
    }
    return 0;
}
INT_PTR CALLBACK Outer(HWND dlg, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_INITDIALOG) {
        std::vector<std::uint8_t> bytes = EmptyTemplate();
        EXPECT_EQ(DialogBoxIndirectParamW(nullptr, AsTemplate(bytes), dlg, Inner, 0), 12);
        return 1;
    }
    return 0;
}

TEST_F(WinMisuseTest, DialogsEndDestroyQuitAndNestFromInsideThemselves) {
    const DialogCase cases[] = {
        {"end_twice", EndTwice, 8, false},
        {"destroy_at_init", DestroyAtInit, 0, false},
        {"destroy_while_erasing", DestroyWhileErasing, 0, false},
        {"destroy_while_painting", DestroyWhilePainting, 0, false},
        {"quit_inside", QuitInside, 0, true},
        {"nested", Outer, 11, false},
    };
    const std::vector<std::uint8_t> bytes = EmptyTemplate();
    const std::size_t objects = vantrel::LiveGdiObjects();
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DialogBoxIndirectParamW(nullptr, AsTemplate(bytes), main_, c.proc, 0), c.result);
        EXPECT_EQ(vantrel::LiveWindows(), 1u);
        EXPECT_TRUE(vantrel::win::Sys().modal.empty());
        MSG msg;
        if (c.quitLeft) {
            EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), FALSE);
            EXPECT_EQ(msg.wParam, 4u);
        }
        EXPECT_EQ(vantrel::LiveGdiObjects(), objects);
        vantrel::win::Sys().closeFallbackPosted = false;
    }
}

} // namespace
