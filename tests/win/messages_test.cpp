// messages_test.cpp: the order in which window calls run the procedure, the queue and its
// repaints, the quit message, and the end of input on the memory host.
#include "win_fixture.h"

using namespace wintest;

namespace {

constexpr UINT kUser = 0x0400;

std::vector<UINT> Messages(HWND hwnd) {
    std::vector<UINT> out;
    for (const Seen& s : Log()) {
        if (s.hwnd == hwnd || hwnd == nullptr) {
            out.push_back(s.message);
        }
    }
    return out;
}

class MessagesTest : public WinTest {};

TEST_F(MessagesTest, CreateRunsWmCreateInsideAndDestroyRunsWmDestroyInside) {
    RegisterTestClass();
    HWND created = nullptr;
    Hook() = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_CREATE) {
            created = h;
            EXPECT_TRUE(IsWindow(h));
        }
        return DefWindowProcW(h, m, w, l);
    };
    HWND hwnd = MakeDefaultWindow();
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(created, hwnd);
    ASSERT_FALSE(Log().empty());
    EXPECT_EQ(Log().front().message, static_cast<UINT>(WM_CREATE));
    EXPECT_EQ(vantrel::LiveWindows(), 1u);

    Log().clear();
    EXPECT_TRUE(DestroyWindow(hwnd));
    EXPECT_EQ(Messages(hwnd), std::vector<UINT>{WM_DESTROY});
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(vantrel::LiveWindows(), 0u);
    EXPECT_FALSE(DestroyWindow(hwnd)); // a second time does nothing
    EXPECT_FALSE(DestroyWindow(nullptr));
}

TEST_F(MessagesTest, CreateFailsWhenWmCreateRefuses) {
    RegisterTestClass();
    Hook() = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        return m == WM_CREATE ? -1 : DefWindowProcW(h, m, w, l);
    };
    EXPECT_EQ(MakeDefaultWindow(), nullptr);
    EXPECT_EQ(vantrel::LiveWindows(), 0u);
}

TEST_F(MessagesTest, UpdateWindowPaintsAtOnceOnlyWhileThereIsSomethingToPaint) {
    RegisterTestClass();
    HWND hwnd = MakeDefaultWindow();
    Log().clear();
    EXPECT_TRUE(UpdateWindow(hwnd));
    // The default procedure's paint settles the request (and the erase came first).
    EXPECT_EQ(Messages(hwnd), (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
    Log().clear();
    EXPECT_TRUE(UpdateWindow(hwnd));
    EXPECT_TRUE(Messages(hwnd).empty());
}

TEST_F(MessagesTest, PaintThatDoesNotSettleLeavesTheRequest) {
    // A start-up repaint with no window (BeginPaint(nullptr)) settles nothing.
    RegisterTestClass();
    HWND hwnd = MakeDefaultWindow();
    Hook() = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_PAINT) {
            PAINTSTRUCT ps;
            EXPECT_EQ(BeginPaint(nullptr, &ps), nullptr);
            EXPECT_EQ(ps.hdc, nullptr);
            EXPECT_FALSE(EndPaint(nullptr, &ps));
            return 0;
        }
        return DefWindowProcW(h, m, w, l);
    };
    std::uint64_t frames = vantrel::PresentedFrames();
    UpdateWindow(hwnd);
    UpdateWindow(hwnd);
    EXPECT_EQ(CountSeen(hwnd, WM_PAINT), 2u);
    EXPECT_EQ(vantrel::PresentedFrames(), frames);
}

TEST_F(MessagesTest, PostedMessagesComeFirstThenQuitThenRepaints) {
    RegisterTestClass();
    HWND hwnd = MakeDefaultWindow(); // has its whole area to paint
    ASSERT_TRUE(PostMessageW(hwnd, kUser + 1, 11, 12));
    ASSERT_TRUE(PostMessageW(hwnd, kUser + 2, 21, 22));
    MSG msg;
    ASSERT_EQ(GetMessageW(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, kUser + 1);
    EXPECT_EQ(msg.wParam, 11u);
    EXPECT_EQ(msg.lParam, 12);
    EXPECT_EQ(msg.hwnd, hwnd);
    ASSERT_EQ(GetMessageW(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, kUser + 2);
    ASSERT_EQ(GetMessageW(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
    EXPECT_EQ(msg.hwnd, hwnd);
    DispatchMessageW(&msg); // the default procedure settles it

    PostMessageW(hwnd, kUser + 3, 0, 0);
    InvalidateRect(hwnd, nullptr, FALSE);
    PostQuitMessage(7);
    ASSERT_EQ(GetMessageW(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, kUser + 3);
    EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), FALSE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 7u);
    ASSERT_EQ(GetMessageW(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
}

TEST_F(MessagesTest, SendCallsTheProcedureDirectlyAndObserversSeeBothSides) {
    RegisterTestClass();
    HWND hwnd = MakeDefaultWindow();
    static std::vector<std::pair<char, UINT>> seen;
    seen.clear();
    vantrel::SetMessageObserver([](HWND, UINT m, WPARAM, LPARAM) { seen.push_back({'>', m}); });
    vantrel::SetMessageDoneObserver([](HWND, UINT m, WPARAM, LPARAM) { seen.push_back({'<', m}); });
    Hook() = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == kUser) {
            seen.push_back({'p', m});
            return 42;
        }
        return DefWindowProcW(h, m, w, l);
    };
    EXPECT_EQ(SendMessageW(hwnd, kUser, 0, 0), 42);
    EXPECT_EQ(seen, (std::vector<std::pair<char, UINT>>{{'>', kUser}, {'p', kUser}, {'<', kUser}}));
    seen.clear();
    PostMessageW(hwnd, kUser, 0, 0);
    MSG msg;
    GetMessageW(&msg, nullptr, 0, 0);
    EXPECT_TRUE(seen.empty()); // taking a message is not delivering it
    EXPECT_EQ(DispatchMessageW(&msg), 42);
    EXPECT_EQ(seen.size(), 3u);
    vantrel::SetMessageObserver(nullptr);
    vantrel::SetMessageDoneObserver(nullptr);
}

TEST_F(MessagesTest, DefaultHandlingOfCloseAndSystemCommands) {
    RegisterTestClass();
    struct Case {
        UINT message;
        WPARAM wParam;
        bool destroys;
    };
    const Case cases[] = {
        {WM_SYSCOMMAND, 0xF060, true},  // SC_CLOSE
        {WM_SYSCOMMAND, 0xF063, true},  // SC_CLOSE with the low bits the system may set
        {WM_SYSCOMMAND, 0xF020, false}, // SC_MINIMIZE: nothing here
        {WM_SYSCOMMAND, 40001, false},  {WM_CLOSE, 0, true}, {WM_ACTIVATE, WA_INACTIVE, false},
    };
    for (const Case& c : cases) {
        HWND hwnd = MakeDefaultWindow();
        Log().clear();
        EXPECT_EQ(SendMessageW(hwnd, c.message, c.wParam, reinterpret_cast<LPARAM>(hwnd)), 0);
        EXPECT_EQ(!IsWindow(hwnd), c.destroys) << c.message << " " << c.wParam;
        if (c.destroys) {
            EXPECT_EQ(CountSeen(hwnd, WM_DESTROY), 1u);
        }
        DestroyWindow(hwnd);
    }
}

TEST_F(MessagesTest, EndOfInputClosesTheMainWindowOnceThenQuits) {
    RegisterTestClass();
    HWND hwnd = MakeDefaultWindow();
    // This window ignores WM_CLOSE, so only the second end of input ends the loop.
    Hook() = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        return m == WM_CLOSE ? 0 : DefWindowProcW(h, m, w, l);
    };
    MSG msg;
    int closes = 0;
    int guard = 0;
    BOOL r;
    while ((r = GetMessageW(&msg, nullptr, 0, 0)) > 0 && ++guard < 100) {
        closes += (msg.message == WM_CLOSE && msg.hwnd == hwnd) ? 1 : 0;
        DispatchMessageW(&msg);
    }
    EXPECT_EQ(r, FALSE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 0u);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(IsWindow(hwnd));
}

TEST_F(MessagesTest, EndOfInputWithAWindowThatClosesEndsWithItsQuitCode) {
    RegisterTestClass();
    HWND hwnd = MakeDefaultWindow();
    Hook() = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_DESTROY) {
            PostQuitMessage(3);
        }
        return DefWindowProcW(h, m, w, l);
    };
    MSG msg;
    int guard = 0;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0 && ++guard < 100) {
        DispatchMessageW(&msg);
    }
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(MessagesTest, HostCloseAndPostEventsReachTheMainWindow) {
    RegisterTestClass();
    HWND main = MakeDefaultWindow(u"Main");
    HWND second = MakeDefaultWindow(u"Second");
    ASSERT_EQ(vantrel::MainWindow(), main);
    vantrel::HostEvent post;
    post.kind = vantrel::HostEvent::Kind::PostToMain;
    post.message = WM_COMMAND;
    post.wParam = 40005;
    post.lParam = 9;
    vantrel::HostEvent close;
    close.kind = vantrel::HostEvent::Kind::Close;
    events_ = {post, close};
    static std::vector<vantrel::HostEvent::Kind> consumed;
    consumed.clear();
    vantrel::SetInputObserver([](const vantrel::HostEvent& e) { consumed.push_back(e.kind); });
    Hook() = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        return m == WM_CLOSE ? 0 : DefWindowProcW(h, m, w, l); // stays for the test to see
    };
    Pump();
    vantrel::SetInputObserver(nullptr);
    EXPECT_EQ(consumed, (std::vector<vantrel::HostEvent::Kind>{vantrel::HostEvent::Kind::PostToMain,
                                                               vantrel::HostEvent::Kind::Close}));
    EXPECT_EQ(CountSeen(main, WM_COMMAND), 1u);
    EXPECT_EQ(CountSeen(main, WM_CLOSE), 1u);
    EXPECT_EQ(CountSeen(second, WM_COMMAND), 0u);
    EXPECT_EQ(CountSeen(second, WM_CLOSE), 0u);
    // The main window is the first application window still alive.
    DestroyWindow(main);
    EXPECT_EQ(vantrel::MainWindow(), second);
}

TEST_F(MessagesTest, WindowTextAndClassLookUp) {
    RegisterTestClass();
    HWND hwnd = MakeDefaultWindow(u"Caption");
    WCHAR buffer[4];
    EXPECT_EQ(GetWindowTextW(hwnd, buffer, 4), 3);
    EXPECT_EQ(std::u16string(buffer), u"Cap");
    EXPECT_EQ(FindWindowW(u"TESTWND", u"Caption"), hwnd);
    EXPECT_EQ(FindWindowW(u"testwnd", u"Caption"), hwnd); // class names ignore case
    EXPECT_EQ(FindWindowW(u"TESTWND", u"caption"), nullptr);
    EXPECT_EQ(FindWindowW(u"OTHER", u"Caption"), nullptr);
    EXPECT_EQ(CreateWindowExW(0, u"NOSUCH", u"x", WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr,
                              nullptr, nullptr),
              nullptr);
    WNDCLASSW again{};
    again.lpfnWndProc = RecordingProc;
    again.lpszClassName = u"TESTWND";
    EXPECT_EQ(RegisterClassW(&again), 0); // already there
    WNDCLASSW noProc{};
    noProc.lpszClassName = u"NOPROC";
    EXPECT_EQ(RegisterClassW(&noProc), 0);
    EXPECT_EQ(RegisterClassW(nullptr), 0);
}

} // namespace
