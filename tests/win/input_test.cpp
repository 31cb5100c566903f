// input_test.cpp: the pen routed to the topmost window under it and held from down to up, keys
// to the active window, accelerators against the tracked key state, client points made screen
// points, and misused handles.
#include "win_fixture.h"

#include <string>
#include <utility>

#include "hosts/native/instance_listener.h"
#include "hosts/native/native_parts.h"
#include "win/instance_calls.h"

using namespace wintest;
using K = vantrel::HostEvent::Kind;

namespace {

class InputTest : public WinTest {
  protected:
    HWND MakeMainWithMenuBar() {
        RegisterTestClass();
        HWND main = MakeDefaultWindow(u"Main");
        SHMENUBARINFO mbi = ProgramMenuBar(main);
        EXPECT_TRUE(SHCreateMenuBar(&mbi));
        menuBar_ = mbi.hwndMB;
        return main;
    }
    HWND menuBar_ = nullptr;
};

std::vector<Seen> PenMessages(HWND hwnd) {
    std::vector<Seen> out;
    for (const Seen& s : Log()) {
        if (s.hwnd == hwnd && s.message >= WM_MOUSEMOVE && s.message <= WM_LBUTTONUP) {
            out.push_back(s);
        }
    }
    return out;
}

// The client area is the whole window: a client point is the window's place plus the point, and
// one far outside stays within LONG.
TEST_F(InputTest, ClientPointsBecomeScreenPoints) {
    RegisterTestClass(nullptr, u"POINTS");
    HWND w = CreateWindowExW(0, u"POINTS", u"W", WS_VISIBLE, 20, 60, 100, 100, nullptr, nullptr,
                             nullptr, nullptr);
    struct Row {
        POINT client;
        POINT screen;
    };
    const Row rows[] = {{{0, 0}, {20, 60}},
                        {{65535, 5}, {65555, 65}},
                        {{-30, -70}, {-10, -10}},
                        {{LONG(0x7FFFFFFF), LONG(-0x7FFFFFFF - 1)},
                         {LONG(0x7FFFFFFF), LONG(-0x7FFFFFFF - 1) + 60}}};
    for (const Row& r : rows) {
        POINT p = r.client;
        ASSERT_TRUE(ClientToScreen(w, &p));
        EXPECT_EQ(p.x, r.screen.x) << r.client.x;
        EXPECT_EQ(p.y, r.screen.y) << r.client.y;
    }
}

TEST_F(InputTest, PenGoesToTheWindowUnderItInClientPixelsAndIsHeldUntilUp) {
    HWND main = MakeMainWithMenuBar();
    static std::vector<Seen> barSeen;
    barSeen.clear();
    vantrel::SetMessageObserver([](HWND h, UINT m, WPARAM w, LPARAM l) {
        if (m >= WM_MOUSEMOVE && m <= WM_LBUTTONUP) {
            barSeen.push_back(Seen{h, m, w, l});
        }
    });
    events_ = {Pen(K::PenDown, 10, 100), Pen(K::PenMove, 50, 310), Pen(K::PenMove, -5, 5),
               Pen(K::PenUp, 60, 311)};
    Pump();
    vantrel::SetMessageObserver(nullptr);
    std::vector<Seen> pen = PenMessages(main);
    ASSERT_EQ(pen.size(), 4u);
    EXPECT_EQ(pen[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(pen[0].lParam, MAKELPARAM(10, 74));
    EXPECT_EQ(pen[0].wParam, static_cast<WPARAM>(MK_LBUTTON));
    // Held: the moves over the menu bar and off the window still come here.
    EXPECT_EQ(pen[1].message, static_cast<UINT>(WM_MOUSEMOVE));
    EXPECT_EQ(pen[1].lParam, MAKELPARAM(50, 284));
    EXPECT_EQ(static_cast<short>(LOWORD(pen[2].lParam)), -5);
    EXPECT_EQ(static_cast<short>(HIWORD(pen[2].lParam)), -21);
    EXPECT_EQ(pen[3].message, static_cast<UINT>(WM_LBUTTONUP));
    EXPECT_EQ(pen[3].lParam, MAKELPARAM(60, 285));
    for (const Seen& s : barSeen) {
        EXPECT_NE(s.hwnd, menuBar_);
    }

    // A stroke that starts on the menu bar belongs to it.
    Log().clear();
    barSeen.clear();
    vantrel::SetMessageObserver([](HWND h, UINT m, WPARAM w, LPARAM l) {
        if (m >= WM_MOUSEMOVE && m <= WM_LBUTTONUP) {
            barSeen.push_back(Seen{h, m, w, l});
        }
    });
    events_.push_back(Pen(K::PenDown, 200, 300));
    events_.push_back(Pen(K::PenMove, 100, 100));
    events_.push_back(Pen(K::PenUp, 100, 100));
    Pump();
    vantrel::SetMessageObserver(nullptr);
    EXPECT_TRUE(PenMessages(main).empty());
    ASSERT_EQ(barSeen.size(), 3u);
    EXPECT_EQ(barSeen[0].hwnd, menuBar_);
    EXPECT_EQ(barSeen[0].lParam, MAKELPARAM(200, 4));
    EXPECT_EQ(barSeen[2].hwnd, menuBar_);
}

TEST_F(InputTest, PenOnTheTopBarOrNowhereReachesNoWindow) {
    RegisterTestClass();
    HWND small = CreateWindowExW(0, u"TESTWND", u"s", WS_VISIBLE, 0, 100, 50, 50, nullptr, nullptr,
                                 nullptr, nullptr);
    events_ = {Pen(K::PenDown, 10, 10),   Pen(K::PenMove, 10, 110), Pen(K::PenUp, 10, 110),
               Pen(K::PenDown, 200, 200), Pen(K::PenUp, 10, 110),   Pen(K::PenDown, -1, -1),
               Pen(K::PenUp, 5000, 5000)};
    Pump();
    EXPECT_TRUE(PenMessages(small).empty());
}

TEST_F(InputTest, DestroyingTheHolderSendsTheRestOfTheStrokeNowhere) {
    RegisterTestClass();
    HWND a = MakeDefaultWindow(u"A");
    Hook() = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_LBUTTONDOWN) {
            DestroyWindow(h);
            return 0;
        }
        return DefWindowProcW(h, m, w, l);
    };
    events_ = {Pen(K::PenDown, 10, 100), Pen(K::PenMove, 20, 100), Pen(K::PenUp, 20, 100)};
    Pump();
    EXPECT_FALSE(IsWindow(a));
    EXPECT_EQ(PenMessages(a).size(), 1u);
}

TEST_F(InputTest, KeysGoToTheActiveWindowAndAcceleratorsFollowTheModifiers) {
    RegisterTestClass();
    HWND main = MakeDefaultWindow(u"Main");
    UpdateWindow(main); // nothing left to paint: the next message is the key
    HACCEL table = LoadAcceleratorsW(vantrel::ProgramModule(), MAKEINTRESOURCEW(3));
    ASSERT_NE(table, nullptr);
    struct Case {
        unsigned key;
        bool control;
        bool shift;
        int command; // 0: not translated
    };
    const Case cases[] = {
        {'A', true, false, 40003}, {'Q', true, false, IDOK}, {'A', false, false, 0},
        {'Q', false, false, 0},    {'A', true, true, 0},     {'B', true, false, 0},
    };
    for (const Case& c : cases) {
        Log().clear();
        events_ = {Key(K::KeyDown, c.key, c.control, c.shift)};
        next_ = 0;
        MSG msg;
        ASSERT_EQ(GetMessageW(&msg, nullptr, 0, 0), TRUE);
        ASSERT_EQ(msg.message, static_cast<UINT>(WM_KEYDOWN));
        EXPECT_EQ(msg.hwnd, main);
        EXPECT_EQ(msg.wParam, c.key);
        int translated = TranslateAcceleratorW(msg.hwnd, table, &msg);
        EXPECT_EQ(translated, c.command != 0 ? 1 : 0) << c.key << c.control << c.shift;
        if (c.command != 0) {
            ASSERT_EQ(CountSeen(main, WM_COMMAND), 1u);
            EXPECT_EQ(Log().back().wParam, MAKEWPARAM(c.command, 1));
        } else {
            EXPECT_EQ(CountSeen(main, WM_COMMAND), 0u);
        }
    }
    // Only key-down messages are translated, and only with a table and a window.
    MSG up{main, WM_KEYUP, 'A', 0, 0, {0, 0}};
    EXPECT_EQ(TranslateAcceleratorW(main, table, &up), 0);
    MSG down{main, WM_KEYDOWN, 'A', 0, 0, {0, 0}};
    events_ = {Key(K::KeyDown, 'A', true)};
    next_ = 0;
    MSG taken;
    GetMessageW(&taken, nullptr, 0, 0);
    EXPECT_EQ(TranslateAcceleratorW(main, nullptr, &down), 0);
    EXPECT_EQ(TranslateAcceleratorW(nullptr, table, &down), 0);
    EXPECT_EQ(TranslateAcceleratorW(main, table, nullptr), 0);
    EXPECT_EQ(TranslateAcceleratorW(main, reinterpret_cast<HACCEL>(main), &down), 0);
}

// While a stroke holds the pen an accelerator's key is taken but gives no command, as the
// desktop does while the mouse is captured; after the release it gives one again.
TEST_F(InputTest, NoAcceleratorCommandWhileAStrokeHoldsThePen) {
    RegisterTestClass();
    HWND main = MakeDefaultWindow(u"Main");
    UpdateWindow(main);
    HACCEL table = LoadAcceleratorsW(vantrel::ProgramModule(), MAKEINTRESOURCEW(3));
    ASSERT_NE(table, nullptr);
    events_ = {Pen(K::PenDown, 10, 100), Key(K::KeyDown, 'A', true), Pen(K::PenUp, 10, 100),
               Key(K::KeyDown, 'A', true)};
    const std::size_t commands[] = {0, 1};
    for (std::size_t expected : commands) {
        MSG msg;
        do {
            ASSERT_EQ(GetMessageW(&msg, nullptr, 0, 0), TRUE);
            DispatchMessageW(&msg);
        } while (msg.message != WM_KEYDOWN);
        EXPECT_EQ(TranslateAcceleratorW(msg.hwnd, table, &msg), 1);
        EXPECT_EQ(CountSeen(main, WM_COMMAND), expected);
    }
}

constexpr unsigned kEscape = 0x1B; // the virtual key of Escape

// A host over the test's feed that keeps Escape for its own window and names its desktop.
class KeepingHost final : public vantrel::Host {
  public:
    explicit KeepingHost(vantrel::Host& feed) : feed_(feed) {}
    bool Open(std::string& error) override { return feed_.Open(error); }
    void SetTitle(const std::u16string&) override {}
    void SetIcon(int, int, const std::uint32_t*) override {}
    void Present(const std::uint32_t*, int, const RECT&) override {}
    bool ShowsPixels() override { return false; }
    bool WaitInput(vantrel::HostEvent& event, double deadlineMs) override {
        return feed_.WaitInput(event, deadlineMs);
    }
    std::uint32_t NowMs() override { return feed_.NowMs(); }
    double FramePeriodMs() override { return 0; }
    std::string DesktopName() override { return "kept-keys-test"; }
    bool KeepsKey(const vantrel::HostEvent& key, const vantrel::KeyScene& scene,
                  vantrel::StandIns&) override {
        offered.push_back({key.virtualKey, scene.dialogUp});
        return key.virtualKey == kEscape && !scene.dialogUp;
    }
    void BringToFront() override {}
    void Close() override {}
    void Wake() override { feed_.Wake(); }

    std::vector<std::pair<unsigned, bool>> offered;

  private:
    vantrel::Host& feed_;
};

std::vector<unsigned>& ObservedKeys() {
    static std::vector<unsigned> keys;
    return keys;
}

// Every key is offered to the host before anything else sees it, with whether a modal dialog is
// up; a key it keeps reaches neither the input observer nor a window.
TEST_F(InputTest, TheHostMayKeepAKeyUnlessADialogIsUp) {
    PrivateRuntime runtime; // the host's desktop publishes the window there, and it goes after
    KeepingHost host(*host_);
    vantrel::SetRendezvous(&vantrel::SocketRendezvous());
    vantrel::SetHost(&host);
    RegisterTestClass();
    HWND main = MakeDefaultWindow(u"Main");
    UpdateWindow(main);
    ObservedKeys().clear();
    vantrel::SetInputObserver(
        [](const vantrel::HostEvent& e) { ObservedKeys().push_back(e.virtualKey); });
    struct Case {
        bool dialogUp;
        unsigned key;
        bool reaches;
    };
    const Case cases[] = {{false, kEscape, false}, {false, 'A', true}, {true, kEscape, true}};
    for (const Case& c : cases) {
        vantrel::win::Sys().modal.clear();
        if (c.dialogUp) {
            vantrel::win::Sys().modal.push_back(reinterpret_cast<std::uintptr_t>(main));
        }
        Log().clear();
        ObservedKeys().clear();
        host.offered.clear();
        events_ = {Key(K::KeyDown, c.key, false), Key(K::KeyUp, c.key, false)};
        next_ = 0;
        Pump();
        const std::vector<std::pair<unsigned, bool>> offered = {{c.key, c.dialogUp},
                                                                {c.key, c.dialogUp}};
        EXPECT_EQ(host.offered, offered) << c.key;
        EXPECT_EQ(ObservedKeys().size(), c.reaches ? 2u : 0u) << c.key;
        EXPECT_EQ(CountSeen(main, WM_KEYDOWN), c.reaches ? 1u : 0u) << c.key;
    }
    vantrel::win::Sys().modal.clear();
    vantrel::SetInputObserver(nullptr);
    // The host's desktop became the rendezvous's: the main window can be found there.
    std::string path = vantrel::SocketRendezvousPath(u"TESTWND", u"Main");
    EXPECT_EQ(path.rfind(runtime.Path() + "/vantrel/", 0), 0u) << path;
    DestroyWindow(main); // withdrawn before the folder goes
    vantrel::SetDesktopName("");
    vantrel::SetRendezvous(nullptr);
    vantrel::SetHost(host_.get());
}

TEST_F(InputTest, MisusedHandlesDoNothing) {
    RegisterTestClass();
    HWND live = MakeDefaultWindow(u"Live");
    HWND stale = MakeDefaultWindow(u"Stale");
    DestroyWindow(stale);
    std::uintptr_t v = reinterpret_cast<std::uintptr_t>(live);
    const HWND bad[] = {
        nullptr,
        stale,
        reinterpret_cast<HWND>(v + 4),      // another generation
        reinterpret_cast<HWND>(v + 0x100),  // another slot
        reinterpret_cast<HWND>(v | 2),      // low bits
        reinterpret_cast<HWND>(0x20010004), // a context's kind
        reinterpret_cast<HWND>(~std::uintptr_t{0}),
        reinterpret_cast<HWND>(&v), // a pointer
    };
    std::size_t live0 = vantrel::LiveWindows();
    for (HWND h : bad) {
        RECT r{1, 2, 3, 4};
        EXPECT_FALSE(GetWindowRect(h, &r));
        EXPECT_FALSE(GetClientRect(h, &r));
        EXPECT_EQ(r.right, 0); // no window has no client area
        POINT p{5, 6};
        EXPECT_FALSE(ClientToScreen(h, &p));
        EXPECT_EQ(p.x, 5);
        EXPECT_FALSE(MoveWindow(h, 0, 0, 10, 10, TRUE));
        EXPECT_FALSE(ShowWindow(h, SW_SHOW));
        EXPECT_FALSE(UpdateWindow(h));
        EXPECT_FALSE(InvalidateRect(h, nullptr, TRUE));
        EXPECT_EQ(GetDC(h), nullptr);
        EXPECT_EQ(ReleaseDC(h, nullptr), 0);
        PAINTSTRUCT ps;
        EXPECT_EQ(BeginPaint(h, &ps), nullptr);
        EXPECT_FALSE(EndPaint(h, &ps));
        EXPECT_FALSE(DestroyWindow(h));
        EXPECT_FALSE(IsWindow(h));
        EXPECT_EQ(SendMessageW(h, WM_CLOSE, 0, 0), 0);
        EXPECT_EQ(DefWindowProcW(h, WM_CLOSE, 0, 0), 0);
        if (h != nullptr) {
            EXPECT_FALSE(PostMessageW(h, WM_CLOSE, 0, 0));
        }
        WCHAR text[8] = {u'x'};
        EXPECT_EQ(GetWindowTextW(h, text, 8), 0);
        EXPECT_EQ(text[0], 0);
        EXPECT_FALSE(SetForegroundWindow(h));
        EXPECT_FALSE(EndDialog(h, 1));
        SHINITDLGINFO info{SHIDIM_FLAGS, h, SHIDIF_DONEBUTTON};
        EXPECT_FALSE(SHInitDialog(&info));
        SHMENUBARINFO mbi{};
        mbi.hwndParent = h;
        mbi.nToolBarId = 102;
        mbi.hInstRes = vantrel::ProgramModule();
        EXPECT_FALSE(SHCreateMenuBar(&mbi));
        MSG msg{h, WM_CLOSE, 0, 0, 0, {0, 0}};
        EXPECT_EQ(DispatchMessageW(&msg), 0);
    }
    EXPECT_EQ(vantrel::LiveWindows(), live0);
    EXPECT_TRUE(IsWindow(live));
    // Null records are refused too.
    EXPECT_FALSE(GetWindowRect(live, nullptr));
    EXPECT_FALSE(ClientToScreen(live, nullptr));
    EXPECT_EQ(BeginPaint(live, nullptr), nullptr);
    EXPECT_FALSE(EndPaint(live, nullptr));
    EXPECT_EQ(GetMessageW(nullptr, nullptr, 0, 0), -1);
    EXPECT_EQ(DispatchMessageW(nullptr), 0);
    EXPECT_FALSE(SHInitDialog(nullptr));
    EXPECT_FALSE(SHCreateMenuBar(nullptr));
    PAINTSTRUCT forged{};
    forged.hdc = reinterpret_cast<HDC>(0x20010004);
    EXPECT_FALSE(EndPaint(live, &forged));
    EXPECT_EQ(ReleaseDC(live, forged.hdc), 0);
    EXPECT_TRUE(SHHandleWMSettingChange(live, 0, 0, nullptr));
}

} // namespace
