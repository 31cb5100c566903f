// feed.cpp: plays the script as a player would: the stylus and the keys through SendInput, which
// the system routes to whatever window is under the pointer or has the focus; commands and the
// close posted to the main window, as the other runner does. A timer of this thread marks the
// moments to go on: the system delivers WM_TIMER only when no other message, input or repaint
// is waiting, in the main loop and in the About box's own loop alike.
#include "tools/winrunner/feed.h"

#include <string>
#include <vector>

#include <vantrel/basics.h>

#include "tools/winrunner/watch.h"

namespace winrunner {
namespace {

using vantrel::ScriptEvent;

// The game window's client area, and the handheld's top bar above it on the handheld's screen.
constexpr int kClientWidth = vantrel::kPictureWidth;
constexpr int kClientHeight = vantrel::kPictureHeight;
constexpr int kTopBarHeight = vantrel::kBarHeight;
constexpr UINT kIdleMs = USER_TIMER_MINIMUM;

struct Feed {
    std::vector<ScriptEvent> events; // the script's, all at once: the runner's games are short
    HWND (*mainWindow)() = nullptr;
    std::size_t next = 0;
    bool secondPending = false; // the key-up of a key, the pen-up of a done
    bool held = false;          // the stylus pressed and not yet lifted
    bool traced = false;        // the next event's line is in the trace (it waits for a lift)
    INPUT second[2] = {};
    UINT secondCount = 0;
    UINT_PTR timer = 0;
    bool finished = false;
    std::string failure;
};

Feed feed;

void Stop(const std::string& why) {
    if (feed.failure.empty()) {
        feed.failure = why;
    }
    feed.finished = true;
    // Ends the About box's loop too, which passes the quit on to the main loop.
    PostQuitMessage(1);
}

bool Send(INPUT* inputs, UINT count) {
    if (count == 0) {
        return true;
    }
    if (SendInput(count, inputs, sizeof(INPUT)) != count) {
        Stop("SendInput refused the input (error " + std::to_string(GetLastError()) + ")");
        return false;
    }
    return true;
}

INPUT Mouse(DWORD flags, POINT at) {
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags;
    if (flags & MOUSEEVENTF_MOVE) {
        // Absolute positions run over 0..65535 of the primary screen; rounding up makes the
        // system's truncation land on the pixel itself.
        LONG width = GetSystemMetrics(SM_CXSCREEN);
        LONG height = GetSystemMetrics(SM_CYSCREEN);
        in.mi.dwFlags |= MOUSEEVENTF_ABSOLUTE;
        in.mi.dx = static_cast<LONG>((static_cast<LONGLONG>(at.x) * 65536 + width - 1) / width);
        in.mi.dy = static_cast<LONG>((static_cast<LONGLONG>(at.y) * 65536 + height - 1) / height);
    }
    return in;
}

INPUT Key(WORD key, bool up) {
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = key;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return in;
}

// The stylus to `at` (moved there first when the pointer is elsewhere), then `button` there.
bool Stylus(POINT at, DWORD button) {
    INPUT inputs[2];
    UINT count = 0;
    POINT now;
    if (!GetCursorPos(&now) || now.x != at.x || now.y != at.y || button == 0) {
        inputs[count++] = Mouse(MOUSEEVENTF_MOVE, at);
    }
    if (button != 0) {
        inputs[count++] = Mouse(button, at);
    }
    if (!Send(inputs, count)) {
        return false;
    }
    if (!GetCursorPos(&now) || now.x != at.x || now.y != at.y) {
        Stop("the pointer went to (" + std::to_string(now.x) + ", " + std::to_string(now.y) +
             ") instead of (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ")");
        return false;
    }
    return true;
}

POINT OnScreen(int clientX, int clientY) {
    POINT p = {clientX, clientY};
    ClientToScreen(feed.mainWindow(), &p);
    return p;
}

// The Done button of the box that is up (a shown window of this thread owned by the main
// window), or null when none is.
BOOL CALLBACK FindDone(HWND window, LPARAM found) {
    HWND done = GetDlgItem(window, IDOK);
    if (GetWindow(window, GW_OWNER) == feed.mainWindow() && IsWindowVisible(window) &&
        done != nullptr && IsWindowVisible(done)) {
        *reinterpret_cast<HWND*>(found) = done;
        return FALSE;
    }
    return TRUE;
}

// A dialog of the main window that is made but not shown yet: the dialog's loop shows it the
// first time the queue is empty, which a due timer may come before. Not a moment to go on.
BOOL CALLBACK FindUnshownDialog(HWND window, LPARAM found) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (GetWindow(window, GW_OWNER) == feed.mainWindow() && !IsWindowVisible(window) &&
        lstrcmpW(name, L"#32770") == 0) {
        *reinterpret_cast<bool*>(found) = true;
        return FALSE;
    }
    return TRUE;
}

bool DialogComing() {
    bool found = false;
    EnumThreadWindows(GetCurrentThreadId(), FindUnshownDialog, reinterpret_cast<LPARAM>(&found));
    return found;
}

HWND DoneButton() {
    HWND done = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindDone, reinterpret_cast<LPARAM>(&done));
    return done;
}

bool InMenu() {
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    return GetGUIThreadInfo(GetCurrentThreadId(), &info) && (info.flags & GUI_INMENUMODE) != 0;
}

bool Presses(const ScriptEvent& s) {
    return s.kind == ScriptEvent::Kind::Down || s.kind == ScriptEvent::Kind::PenDown ||
           s.kind == ScriptEvent::Kind::Done || s.kind == ScriptEvent::Kind::Menu;
}

// The command of the item whose text is `text` in a drop-down of the main window's menu, or 0
// when there is none.
UINT MenuCommand(const std::string& text) {
    HMENU bar = GetMenu(feed.mainWindow());
    std::wstring wanted(text.begin(), text.end());
    for (int i = 0; bar != nullptr && i < GetMenuItemCount(bar); ++i) {
        HMENU drop = GetSubMenu(bar, i);
        for (int j = 0; drop != nullptr && j < GetMenuItemCount(drop); ++j) {
            wchar_t name[64] = {};
            if (GetMenuStringW(drop, static_cast<UINT>(j), name, 64, MF_BYPOSITION) > 0 &&
                wanted == name) {
                UINT id = GetMenuItemID(drop, j);
                return id == static_cast<UINT>(-1) ? 0 : id;
            }
        }
    }
    return 0;
}

void Play(const ScriptEvent& s) {
    HWND main = feed.mainWindow();
    switch (s.kind) {
    case ScriptEvent::Kind::Down:
    case ScriptEvent::Kind::PenDown: {
        int y = s.kind == ScriptEvent::Kind::PenDown ? s.y - kTopBarHeight : s.y;
        feed.held = Stylus(OnScreen(s.x, y), MOUSEEVENTF_LEFTDOWN);
        return;
    }
    case ScriptEvent::Kind::Move:
    case ScriptEvent::Kind::PenMove: {
        int y = s.kind == ScriptEvent::Kind::PenMove ? s.y - kTopBarHeight : s.y;
        Stylus(OnScreen(s.x, y), 0);
        return;
    }
    case ScriptEvent::Kind::Up:
    case ScriptEvent::Kind::PenUp: {
        POINT at;
        GetCursorPos(&at);
        if (s.kind == ScriptEvent::Kind::PenUp) {
            at = OnScreen(s.x, s.y - kTopBarHeight);
        }
        feed.held = false;
        Stylus(at, MOUSEEVENTF_LEFTUP);
        return;
    }
    case ScriptEvent::Kind::Done: {
        HWND done = DoneButton();
        if (done == nullptr) {
            return; // no box is up: the tap falls where nothing takes it
        }
        RECT r;
        GetWindowRect(done, &r);
        POINT middle = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        if (Stylus(middle, MOUSEEVENTF_LEFTDOWN)) {
            feed.second[0] = Mouse(MOUSEEVENTF_LEFTUP, middle);
            feed.secondCount = 1;
            feed.secondPending = true;
        }
        return;
    }
    case ScriptEvent::Kind::Key: {
        INPUT inputs[2];
        UINT count = 0;
        if (s.control) {
            inputs[count++] = Key(VK_CONTROL, false);
        }
        inputs[count++] = Key(static_cast<WORD>(s.key), false);
        if (Send(inputs, count)) {
            feed.secondCount = 0;
            feed.second[feed.secondCount++] = Key(static_cast<WORD>(s.key), true);
            if (s.control) {
                feed.second[feed.secondCount++] = Key(VK_CONTROL, true);
            }
            feed.secondPending = true;
        }
        return;
    }
    case ScriptEvent::Kind::Command:
        // A command comes as the menu's would, and the menu gives none while a box (which
        // disables the main window) or a menu is up, nor while the stylus holds a stroke.
        if (!feed.held && IsWindowEnabled(main) && !InMenu()) {
            PostMessageW(main, WM_COMMAND, s.value, 0);
        }
        return;
    case ScriptEvent::Kind::Menu: {
        // The item found by its text and its command sent as the menu sends it; a player's
        // taps cannot open the menu while a box (which disables the main window) is up.
        UINT id = MenuCommand(s.text);
        if (id == 0 || !IsWindowEnabled(main)) {
            Stop(std::to_string(s.line) + ": menu " + s.text + ": the menu has no item '" + s.text +
                 "' (or did not open: a box is up)");
        } else if (!InMenu()) {
            PostMessageW(main, WM_COMMAND, MAKEWPARAM(id, 0), 0);
        }
        return;
    }
    case ScriptEvent::Kind::Close:
        PostMessageW(main, WM_CLOSE, 0, 0);
        feed.finished = true;
        return;
    case ScriptEvent::Kind::WaitFront:
        Stop("wait-front cannot be played here"); // refused before the start
        return;
    }
}

void CALLBACK OnIdle(HWND, UINT, UINT_PTR, DWORD) {
    if (feed.finished || DialogComing()) {
        return;
    }
    if (feed.secondPending) {
        feed.secondPending = false;
        Send(feed.second, feed.secondCount);
        return;
    }
    if (feed.next >= feed.events.size()) {
        // Nothing more will come: close the main window once, as the other runner does.
        feed.finished = true;
        PostMessageW(feed.mainWindow(), WM_CLOSE, 0, 0);
        return;
    }
    const ScriptEvent& s = feed.events[feed.next];
    if (!feed.traced) {
        TraceLine(vantrel::EventTraceLine(s));
        feed.traced = true;
    }
    if (Presses(s) && feed.held) {
        // A press while the stylus is down: it is lifted where it is first, at a moment of its
        // own, and pressed at the next, as the other runner does.
        POINT at;
        GetCursorPos(&at);
        feed.held = false;
        Stylus(at, MOUSEEVENTF_LEFTUP);
        return;
    }
    ++feed.next;
    feed.traced = false;
    Play(s);
}

} // namespace

std::string Unplayable(const vantrel::EventScript& script) {
    for (const ScriptEvent& s : script.Events()) {
        bool pen = s.kind == ScriptEvent::Kind::PenDown || s.kind == ScriptEvent::Kind::PenMove ||
                   s.kind == ScriptEvent::Kind::PenUp;
        if (pen &&
            (s.y < kTopBarHeight || s.y >= kTopBarHeight + kClientHeight || s.x >= kClientWidth)) {
            return std::to_string(s.line) +
                   ": the stylus outside the game window's client area (the handheld's top "
                   "bar or menu bar) has no counterpart on the desktop";
        }
        if (s.kind == ScriptEvent::Kind::WaitFront) {
            return std::to_string(s.line) + ": wait-front (a second start) is not played here";
        }
    }
    return "";
}

void StartFeed(const vantrel::EventScript& script, HWND (*mainWindow)()) {
    feed = Feed();
    feed.events = script.Events();
    feed.mainWindow = mainWindow;
    feed.timer = SetTimer(nullptr, 0, kIdleMs, OnIdle);
    if (feed.timer == 0) {
        feed.failure = "cannot make the feed's timer";
        feed.finished = true;
    }
}

std::string FeedFailure() {
    return feed.failure;
}

} // namespace winrunner
