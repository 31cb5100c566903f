// screen_test.cpp: placement of a default window and the shell's move, erasing with the class
// brush, window contexts reaching the composed screen, and the frames handed to the host.
#include "win_fixture.h"

using namespace wintest;

namespace {

constexpr std::uint32_t kRed = 0x00FF0000;
constexpr std::uint32_t kBlack = 0x00000000;
constexpr std::uint32_t kGray = 0x00808080;

// A procedure that settles each repaint and draws nothing of its own.
LRESULT PaintNothing(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_PAINT) {
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        EndPaint(h, &ps);
        return 0;
    }
    return DefWindowProcW(h, m, w, l);
}

class ScreenTest : public WinTest {};

TEST_F(ScreenTest, DefaultWindowAndTheShellsMoveLeaveTheGameAreaBetweenTheBars) {
    RegisterTestClass();
    HWND hwnd = MakeDefaultWindow();
    RECT r;
    ASSERT_TRUE(GetWindowRect(hwnd, &r));
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 26);
    EXPECT_EQ(r.right, 240);
    EXPECT_EQ(r.bottom, 322);
    // The shell's own sequence: the bottom less the menu bar, edges passed as width and height.
    SHMENUBARINFO mbi = ProgramMenuBar(hwnd);
    ASSERT_TRUE(SHCreateMenuBar(&mbi));
    r.bottom -= 26;
    ASSERT_TRUE(MoveWindow(hwnd, r.left, r.top, r.right, r.bottom, FALSE));
    ASSERT_TRUE(GetWindowRect(hwnd, &r));
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 26);
    EXPECT_EQ(r.right - r.left, 240);
    EXPECT_EQ(r.bottom - r.top, 296);
    RECT client;
    ASSERT_TRUE(GetClientRect(hwnd, &client));
    EXPECT_EQ(client.left, 0);
    EXPECT_EQ(client.top, 0);
    EXPECT_EQ(client.right, 240);
    EXPECT_EQ(client.bottom, 296);

    FillClient(hwnd, RGB(255, 0, 0), client);
    // The game's 270 rows show between the bars; the menu bar covers the rest.
    EXPECT_EQ(ScreenAt(0, 25), ScreenAt(239, 0)); // still the top bar
    EXPECT_NE(ScreenAt(5, 25), kRed);
    EXPECT_EQ(ScreenAt(0, 26), kRed);
    EXPECT_EQ(ScreenAt(239, 295), kRed);
    EXPECT_NE(ScreenAt(120, 296), kRed);
    EXPECT_NE(ScreenAt(120, 321), kRed);
}

TEST_F(ScreenTest, EraseUsesTheClassBrushOnlyWhereAndWhenAsked) {
    RegisterTestClass(static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    HWND hwnd = MakeDefaultWindow();
    Hook() = PaintNothing;
    UpdateWindow(hwnd);
    EXPECT_EQ(ScreenAt(100, 126), kGray); // the first paint erased everything
    FillClient(hwnd, RGB(0, 0, 0), RECT{0, 0, 240, 296});
    ASSERT_EQ(ScreenAt(15, 26 + 15), kBlack);

    RECT part{10, 10, 20, 20};
    RECT seenPaint{};
    Hook() = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_PAINT) {
            PAINTSTRUCT ps;
            BeginPaint(h, &ps);
            seenPaint = ps.rcPaint;
            EXPECT_FALSE(ps.fErase); // the default erase did it
            EndPaint(h, &ps);
            return 0;
        }
        return DefWindowProcW(h, m, w, l);
    };
    InvalidateRect(hwnd, &part, FALSE);
    UpdateWindow(hwnd);
    EXPECT_EQ(ScreenAt(15, 26 + 15), kBlack); // no erase asked
    InvalidateRect(hwnd, &part, TRUE);
    Log().clear();
    UpdateWindow(hwnd);
    EXPECT_EQ(CountSeen(hwnd, WM_ERASEBKGND), 1u);
    EXPECT_EQ(seenPaint.left, 10);
    EXPECT_EQ(seenPaint.bottom, 20);
    EXPECT_EQ(ScreenAt(15, 26 + 15), kGray);
    EXPECT_EQ(ScreenAt(10, 26 + 10), kGray);
    EXPECT_EQ(ScreenAt(20, 26 + 15), kBlack); // outside the rectangle
    EXPECT_EQ(ScreenAt(15, 26 + 9), kBlack);
}

TEST_F(ScreenTest, RepaintsAreMergedAndSettledByEndPaint) {
    RegisterTestClass();
    HWND hwnd = MakeDefaultWindow();
    Hook() = PaintNothing;
    UpdateWindow(hwnd);
    RECT a{0, 0, 5, 5};
    RECT b{50, 60, 70, 80};
    InvalidateRect(hwnd, &a, FALSE);
    InvalidateRect(hwnd, &b, FALSE);
    RECT seen{};
    int paints = 0;
    Hook() = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_PAINT) {
            ++paints;
            PAINTSTRUCT ps;
            BeginPaint(h, &ps);
            seen = ps.rcPaint;
            EndPaint(h, &ps);
            return 0;
        }
        return DefWindowProcW(h, m, w, l);
    };
    Pump();
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(seen.left, 0);
    EXPECT_EQ(seen.top, 0);
    EXPECT_EQ(seen.right, 70);
    EXPECT_EQ(seen.bottom, 80);
    // A rectangle wholly outside the client area asks for nothing.
    RECT outside{300, 300, 400, 400};
    InvalidateRect(hwnd, &outside, TRUE);
    Pump();
    EXPECT_EQ(paints, 1);
}

TEST_F(ScreenTest, InvalidatingWhilePaintingAsksForAnotherPaint) {
    RegisterTestClass();
    ASSERT_NE(MakeDefaultWindow(), nullptr);
    int paints = 0;
    Hook() = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_PAINT) {
            PAINTSTRUCT ps;
            BeginPaint(h, &ps);
            if (++paints == 1) {
                InvalidateRect(h, nullptr, FALSE);
            }
            EndPaint(h, &ps);
            return 0;
        }
        return DefWindowProcW(h, m, w, l);
    };
    Pump();
    EXPECT_EQ(paints, 2);
}

TEST_F(ScreenTest, WindowContextDrawingReachesTheScreenAndCountsAFrame) {
    RegisterTestClass();
    HWND hwnd = MakeDefaultWindow();
    std::uint64_t frames = vantrel::PresentedFrames();
    HDC dc = GetDC(hwnd);
    ASSERT_NE(dc, nullptr);
    RECT client;
    GetClientRect(hwnd, &client);
    EXPECT_EQ(ReleaseDC(hwnd, dc), 1);
    EXPECT_EQ(vantrel::PresentedFrames(), frames); // nothing drawn, nothing presented

    FillClient(hwnd, RGB(255, 0, 0), RECT{0, 0, 30, 30});
    EXPECT_EQ(vantrel::PresentedFrames(), frames + 1);
    EXPECT_EQ(ScreenAt(0, 26), kRed);
    EXPECT_EQ(ScreenAt(29, 55), kRed);
    EXPECT_NE(ScreenAt(30, 56), kRed);
    // A copy from a memory surface, as each frame of the game is shown.
    HDC screenDc = GetDC(hwnd);
    HDC memory = CreateCompatibleDC(screenDc);
    HBITMAP bitmap = CreateCompatibleBitmap(screenDc, 240, 270);
    HGDIOBJ old = SelectObject(memory, bitmap);
    RECT all{0, 0, 240, 270};
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(memory, &all, blue);
    BitBlt(screenDc, 0, 0, 240, 270, memory, 0, 0, SRCCOPY);
    ReleaseDC(hwnd, screenDc);
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
    DeleteObject(blue);
    EXPECT_EQ(vantrel::PresentedFrames(), frames + 2);
    EXPECT_EQ(ScreenAt(239, 26 + 269), 0x000000FFu);
}

TEST_F(ScreenTest, ContextsGoWithTheirWindowAndBelongToIt) {
    RegisterTestClass();
    HWND a = MakeDefaultWindow(u"A");
    HWND b = MakeDefaultWindow(u"B");
    HDC dc = GetDC(a);
    EXPECT_EQ(ReleaseDC(b, dc), 0); // not b's context
    EXPECT_EQ(ReleaseDC(a, dc), 1);
    EXPECT_EQ(ReleaseDC(a, dc), 0); // given back already
    HDC kept = GetDC(a);
    DestroyWindow(a);
    RECT r{0, 0, 10, 10};
    // The window's pixels are gone; its context no longer draws anywhere.
    EXPECT_EQ(FillRect(kept, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
    EXPECT_EQ(ReleaseDC(a, kept), 0);
    PAINTSTRUCT ps;
    EXPECT_EQ(BeginPaint(a, &ps), nullptr);
}

TEST_F(ScreenTest, HigherWindowsCoverLowerOnesAndHidingUncoversThem) {
    RegisterTestClass();
    HWND low = CreateWindowExW(0, u"TESTWND", u"low", WS_VISIBLE, 0, 26, 240, 100, nullptr, nullptr,
                               nullptr, nullptr);
    HWND high = CreateWindowExW(0, u"TESTWND", u"high", WS_VISIBLE, 50, 50, 20, 20, nullptr,
                                nullptr, nullptr, nullptr);
    FillClient(low, RGB(255, 0, 0), RECT{0, 0, 240, 100});
    FillClient(high, RGB(0, 0, 0), RECT{0, 0, 20, 20});
    EXPECT_EQ(ScreenAt(55, 55), kBlack);
    EXPECT_EQ(ScreenAt(45, 55), kRed);
    ShowWindow(high, SW_HIDE);
    EXPECT_EQ(ScreenAt(55, 55), kRed);
    ShowWindow(high, SW_SHOW);
    EXPECT_EQ(ScreenAt(55, 55), kBlack);
    SetForegroundWindow(low);
    EXPECT_EQ(ScreenAt(55, 55), kRed);
    SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(high) | 1));
    EXPECT_EQ(ScreenAt(55, 55), kBlack);
}

TEST_F(ScreenTest, ResetLeavesNothingOfTheRunBefore) {
    static int observed = 0;
    std::vector<std::uint32_t> fresh;
    vantrel::ReadScreen(fresh);
    RegisterTestClass();
    MakeDefaultWindow(u"Caption Text");
    vantrel::SetMessageObserver([](HWND, UINT, WPARAM, LPARAM) { ++observed; });
    vantrel::SetInputObserver([](const vantrel::HostEvent&) { ++observed; });
    vantrel::ResetWindowSystem();
    EXPECT_EQ(vantrel::LiveWindows(), 0u);
    EXPECT_EQ(vantrel::PresentedFrames(), 0u);
    std::vector<std::uint32_t> screen;
    vantrel::ReadScreen(screen);
    EXPECT_EQ(screen, fresh);
    // The class is forgotten (so it registers again) and the observers with it.
    observed = 0;
    RegisterTestClass();
    MakeDefaultWindow(u"");
    EXPECT_EQ(observed, 0);
}

TEST_F(ScreenTest, TopBarShowsTheActiveCaption) {
    RegisterTestClass();
    std::vector<std::uint32_t> empty;
    MakeDefaultWindow(u"");
    vantrel::ReadScreen(empty);
    vantrel::ResetWindowSystem();
    RegisterTestClass();
    MakeDefaultWindow(u"Caption Text");
    std::vector<std::uint32_t> titled;
    vantrel::ReadScreen(titled);
    int differing = 0;
    for (int y = 0; y < 26; ++y) {
        for (int x = 0; x < 240; ++x) {
            std::size_t i = static_cast<std::size_t>(y) * 240 + x;
            differing += titled[i] != empty[i] ? 1 : 0;
        }
    }
    EXPECT_GT(differing, 20); // the caption's letters
    for (std::size_t i = 26 * 240; i < titled.size(); ++i) {
        ASSERT_EQ(titled[i], empty[i]);
    }
}

} // namespace

namespace {

// The shell's start-up, step by step, with a window procedure of the same shape: nothing
// reaches the screen until the loop's first repaint, which comes erased with the class brush.
HWND recordedMain = nullptr;
HDC backBuffer = nullptr;
HBITMAP backBitmap = nullptr;
HGDIOBJ backReplaced = nullptr;

LRESULT CALLBACK StartUpProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    Log().push_back(Seen{h, m, w, l});
    switch (m) {
    case WM_CREATE: {
        SHMENUBARINFO mbi = ProgramMenuBar(h);
        SHCreateMenuBar(&mbi);
        RECT client;
        GetClientRect(h, &client);
        HDC dc = GetDC(h);
        backBuffer = CreateCompatibleDC(dc);
        backBitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
        backReplaced = SelectObject(backBuffer, backBitmap);
        ReleaseDC(h, dc);
        return 0;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(recordedMain, &ps);
        RECT client;
        GetClientRect(recordedMain, &client);
        RECT square{0, 0, 30, 30};
        FillRect(backBuffer, &square, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        BitBlt(dc, 0, 0, 30, 30, backBuffer, 0, 0, SRCCOPY);
        EndPaint(recordedMain, &ps);
        return 0;
    }
    default:
        return DefWindowProcW(h, m, w, l);
    }
}

TEST_F(ScreenTest, StartUpShowsNothingUntilTheLoopsFirstRepaint) {
    recordedMain = nullptr;
    WNDCLASSW wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = StartUpProc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = u"STARTUP";
    RegisterClassW(&wc);
    HWND h = CreateWindowExW(0, u"STARTUP", u"Start", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(h, nullptr);
    RECT r;
    GetWindowRect(h, &r);
    MoveWindow(h, r.left, r.top, r.right, r.bottom - 26, FALSE);
    ShowWindow(h, SW_SHOWNORMAL);
    Log().clear();
    UpdateWindow(h); // mainWindow is not recorded yet
    EXPECT_EQ(CountSeen(h, WM_PAINT), 1u);
    EXPECT_EQ(vantrel::PresentedFrames(), 0u);
    recordedMain = h;
    InvalidateRect(h, nullptr, TRUE);
    MSG msg;
    ASSERT_EQ(GetMessageW(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT)); // still to repaint, and nothing else
    EXPECT_EQ(msg.hwnd, h);
    DispatchMessageW(&msg);
    EXPECT_EQ(vantrel::PresentedFrames(), 1u);
    EXPECT_EQ(ScreenAt(10, 36), kBlack);
    EXPECT_EQ(ScreenAt(100, 136), 0x00FFFFFFu); // erased white
    EXPECT_NE(ScreenAt(120, 300), 0x00FFFFFFu); // the menu bar, drawn with that frame
    Pump();
    EXPECT_EQ(vantrel::PresentedFrames(), 1u); // settled: nothing more to show
    SelectObject(backBuffer, backReplaced);
    DeleteDC(backBuffer);
    DeleteObject(backBitmap);
}

} // namespace
