// win_fixture.h: a clean window system over the memory host for each test, a scripted feed of
// host events, a recording window procedure whose behaviour a test can replace, solid fills, the
// program's menu bar, and a private runtime folder for a test whose window is published on a
// desktop.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>
#include <aygshell.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host_events.h"
#include "hosts/native/native_parts.h"
#include "vantrel/host.h"
#include "vantrel/resources.h"
#include "vantrel/window.h"
#include "win/win_state.h"

namespace wintest {

struct Seen {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

using Handler = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

// What every test window procedure saw, in order, and the test's own handling (null: default).
inline std::vector<Seen>& Log() {
    static std::vector<Seen> log;
    return log;
}
inline Handler& Hook() {
    static Handler hook;
    return hook;
}

inline LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Log().push_back(Seen{hwnd, msg, wParam, lParam});
    if (Hook()) {
        return Hook()(hwnd, msg, wParam, lParam);
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Fills r of a context, or of a window's client area through its own context, with one colour.
inline void Fill(HDC dc, COLORREF colour, RECT r) {
    HBRUSH b = CreateSolidBrush(colour);
    FillRect(dc, &r, b);
    DeleteObject(b);
}
// The program's own menu bar (Tools, resource 102) asked for over `parent`, as the shell asks.
inline SHMENUBARINFO ProgramMenuBar(HWND parent) {
    SHMENUBARINFO mbi{};
    mbi.cbSize = sizeof(mbi);
    mbi.hwndParent = parent;
    mbi.nToolBarId = 102;
    mbi.hInstRes = vantrel::ProgramModule();
    return mbi;
}

inline void FillClient(HWND hwnd, COLORREF colour, RECT r) {
    HDC dc = GetDC(hwnd);
    Fill(dc, colour, r);
    ReleaseDC(hwnd, dc);
}

using hostevents::Key;
using hostevents::Pen;

class WinTest : public ::testing::Test {
  protected:
    void SetUp() override {
        vantrel::ResetWindowSystem();
        Log().clear();
        Hook() = nullptr;
        host_ = vantrel::MakeHeadlessHost([this](vantrel::HostEvent& e) {
            if (onInput_) {
                onInput_();
            }
            if (next_ < events_.size()) {
                e = events_[next_++];
                return true;
            }
            idle_ = true;
            return false;
        });
        vantrel::SetHost(host_.get());
        vantrel::SetGlyphSource(&vantrel::NativeGlyphs());
    }
    void TearDown() override {
        vantrel::ResetWindowSystem();
        vantrel::SetGlyphSource(nullptr);
        vantrel::SetHost(nullptr);
        Hook() = nullptr;
    }

    // A class of the recording procedure with the given background brush.
    void RegisterTestClass(HBRUSH brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)),
                           const char16_t* name = u"TESTWND") {
        WNDCLASSW wc{};
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = RecordingProc;
        wc.hbrBackground = brush;
        wc.lpszClassName = name;
        ASSERT_NE(RegisterClassW(&wc), 0);
    }
    HWND MakeDefaultWindow(const char16_t* title = u"Test", const char16_t* cls = u"TESTWND") {
        return CreateWindowExW(0, cls, title, WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    }
    // Takes and dispatches messages until every scripted event has been fed and nothing is
    // left to do: the queue empty and no repaint pending. The end-of-input close that the window
    // system then makes is taken back, so the windows stay for the test to look at.
    void Pump() {
        MSG msg;
        for (;;) {
            BOOL r = GetMessageW(&msg, nullptr, 0, 0);
            if (idle_) {
                idle_ = false;
                vantrel::win::Sys().closeFallbackPosted = false;
                if (r == 0 || msg.message == WM_CLOSE) {
                    return;
                }
            }
            if (r <= 0) {
                lastQuit_ = msg;
                return;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    std::uint32_t ScreenAt(int x, int y) {
        std::vector<std::uint32_t> screen;
        vantrel::ReadScreen(screen);
        return screen[static_cast<std::size_t>(y) * vantrel::kScreenWidth + x];
    }
    std::size_t CountSeen(HWND hwnd, UINT msg) {
        std::size_t n = 0;
        for (const Seen& s : Log()) {
            n += (s.hwnd == hwnd && s.message == msg) ? 1 : 0;
        }
        return n;
    }

    std::vector<vantrel::HostEvent> events_;
    std::size_t next_ = 0;
    bool idle_ = false;
    MSG lastQuit_{};
    std::function<void()> onInput_;
    std::unique_ptr<vantrel::Host> host_;
};

// XDG_RUNTIME_DIR pointed at a fresh folder of the test's own while it lives, then put back and
// the folder removed: whatever the rendezvous makes goes with it, never into the caller's.
class PrivateRuntime {
  public:
    PrivateRuntime() {
        std::string pattern = ::testing::TempDir() + "vantrel-runtime-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
        const char* saved = std::getenv("XDG_RUNTIME_DIR");
        saved_ = saved != nullptr ? std::optional<std::string>(saved) : std::nullopt;
        setenv("XDG_RUNTIME_DIR", path_.c_str(), 1);
    }
    ~PrivateRuntime() {
        if (saved_) {
            setenv("XDG_RUNTIME_DIR", saved_->c_str(), 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    PrivateRuntime(const PrivateRuntime&) = delete;
    PrivateRuntime& operator=(const PrivateRuntime&) = delete;
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
    std::optional<std::string> saved_;
};

} // namespace wintest
