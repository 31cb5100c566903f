// input_routing.cpp: turns the host's events into messages: the pen to the topmost window under
// it (held by that window from down to up), keys to the active window with the key state kept
// for the accelerators (to an open menu first), and the host's own requests. Calls the message
// queue and the menu bar's popup.
#include <windows.h>

#include "win/input_queue.h"
#include "win/instance_calls.h"
#include "win/win_state.h"

namespace vantrel::win {
namespace {

bool Contains(const RECT& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

std::uintptr_t HitWindow(int x, int y) {
    System& s = Sys();
    for (auto it = s.zorder.rbegin(); it != s.zorder.rend(); ++it) {
        const Window* w = s.windows.Find(*it);
        if (w != nullptr && w->visible && !w->destroying && Contains(w->rect, x, y)) {
            return *it;
        }
    }
    return 0;
}

// While a modal dialog is up only it (and what it owns) takes the pen.
bool AllowedNow(std::uintptr_t h) {
    System& s = Sys();
    if (s.modal.empty()) {
        return true;
    }
    std::uintptr_t dialog = s.modal.back();
    for (int depth = 0; h != 0 && depth < 64; ++depth) {
        if (h == dialog) {
            return true;
        }
        const Window* w = s.windows.Find(h);
        h = w != nullptr ? w->owner : 0;
    }
    return false;
}

// In 64 bits: a host may report any int, and only the low 16 bits of each go in the message.
LPARAM ClientPoint(const Window& w, int x, int y) {
    return MAKELPARAM(static_cast<long long>(x) - w.rect.left,
                      static_cast<long long>(y) - w.rect.top);
}

void PostPen(std::uintptr_t h, UINT message, WPARAM keys, int x, int y) {
    const Window* w = Sys().windows.Find(h);
    if (w != nullptr) {
        Post(AsHwnd(h), message, keys, ClientPoint(*w, x, y));
    }
}

std::uintptr_t ActiveDoneDialog() {
    System& s = Sys();
    std::uintptr_t h = ActiveWindow();
    const Window* w = s.windows.Find(h);
    return (w != nullptr && w->role == Role::Dialog && w->doneButton) ? h : 0;
}

void PenDown(int x, int y) {
    System& s = Sys();
    bool onTopBar = y >= 0 && y < kTopBarHeight && x >= 0 && x < kScreenWidth;
    std::uintptr_t hit = onTopBar ? 0 : HitWindow(x, y);
    std::uintptr_t popup = OpenPopup();
    if (popup != 0 && hit != popup) {
        // A tap outside an open popup (the top bar, another window, the menu bar and its
        // button included) only closes it.
        DismissPopup(popup);
        s.capture = CaptureKind::Swallow;
        return;
    }
    if (onTopBar) {
        bool onDone = ActiveDoneDialog() != 0 && Contains(DoneButtonRect(), x, y);
        s.capture = onDone ? CaptureKind::DoneButton : CaptureKind::Swallow;
        RefreshTopBar();
        return;
    }
    if (hit == 0 || !AllowedNow(hit)) {
        s.capture = CaptureKind::Swallow;
        return;
    }
    s.capture = CaptureKind::Window;
    s.captureWindow = hit;
    PostPen(hit, WM_LBUTTONDOWN, MK_LBUTTON, x, y);
}

void PenMove(int x, int y) {
    System& s = Sys();
    switch (s.capture) {
    case CaptureKind::Window:
        PostPen(s.captureWindow, WM_MOUSEMOVE, MK_LBUTTON, x, y);
        return;
    case CaptureKind::None: {
        std::uintptr_t hit = HitWindow(x, y);
        if (hit != 0 && AllowedNow(hit)) {
            PostPen(hit, WM_MOUSEMOVE, 0, x, y);
        }
        return;
    }
    default:
        return;
    }
}

void PenUp(int x, int y) {
    System& s = Sys();
    CaptureKind kind = s.capture;
    std::uintptr_t holder = s.captureWindow;
    s.capture = CaptureKind::None;
    s.captureWindow = 0;
    switch (kind) {
    case CaptureKind::Window:
        PostPen(holder, WM_LBUTTONUP, 0, x, y);
        return;
    case CaptureKind::DoneButton: {
        RefreshTopBar();
        std::uintptr_t dialog = ActiveDoneDialog();
        if (dialog != 0 && Contains(DoneButtonRect(), x, y)) {
            Post(AsHwnd(dialog), WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
        }
        return;
    }
    case CaptureKind::Swallow:
        return;
    case CaptureKind::None: {
        std::uintptr_t hit = HitWindow(x, y);
        if (hit != 0 && AllowedNow(hit) && y >= kTopBarHeight) {
            PostPen(hit, WM_LBUTTONUP, 0, x, y);
        }
        return;
    }
    }
}

void Key(const HostEvent& e, bool down) {
    System& s = Sys();
    s.keys[VK_CONTROL] = e.control;
    s.keys[VK_SHIFT] = e.shift;
    s.keys[0x12] = e.alt; // VK_MENU
    if (e.virtualKey < s.keys.size()) {
        s.keys[e.virtualKey] = down;
    }
    if (std::uintptr_t popup = OpenPopup()) {
        // An open menu takes the keys, as it does while the system tracks it (the arrows, Return,
        // Escape) and no key reaches a window (so no accelerator opens a box beneath it).
        if (down) {
            PopupKey(popup, e.virtualKey);
        }
        return;
    }
    std::uintptr_t target = ActiveWindow();
    if (s.windows.Find(target) == nullptr) {
        return;
    }
    // F10 opens the active window's menu, unless a modal box is up (its menu gives nothing then).
    if (e.virtualKey == VK_F10 && s.modal.empty() && !e.control && !e.alt) {
        if (down) {
            OpenMenuByKey(target);
        }
        return;
    }
    LPARAM flags = down ? 1 : static_cast<LPARAM>(0xC0000001u);
    Post(AsHwnd(target), down ? WM_KEYDOWN : WM_KEYUP, e.virtualKey, flags);
}

} // namespace

bool KeyDown(unsigned virtualKey) {
    return virtualKey < 256 && Sys().keys[virtualKey];
}

bool StrokeHeld() {
    return Sys().capture == CaptureKind::Window;
}

void ReleaseCaptureOf(std::uintptr_t window) {
    System& s = Sys();
    if (s.capture == CaptureKind::Window && s.captureWindow == window) {
        // The rest of this stroke goes nowhere.
        s.capture = CaptureKind::Swallow;
        s.captureWindow = 0;
    }
}

void ConsumeHostEvent(const HostEvent& e) {
    System& s = Sys();
    // The host's own window may keep a key (Escape leaving full screen), unless a modal dialog is
    // up to take it: then the key is the dialog's.
    if (e.kind == HostEvent::Kind::KeyDown || e.kind == HostEvent::Kind::KeyUp) {
        KeyScene scene;
        scene.dialogUp = !s.modal.empty() && s.windows.Find(s.modal.back()) != nullptr;
        scene.menuOpen = OpenPopup() != 0;
        StandIns standIns;
        if (TheHost().KeepsKey(e, scene, standIns)) {
            QueueFirst(standIns);
            return;
        }
    }
    if (s.inputObserver != nullptr) {
        s.inputObserver(e);
    }
    switch (e.kind) {
    case HostEvent::Kind::PenDown:
        PenDown(e.x, e.y);
        break;
    case HostEvent::Kind::PenMove:
        PenMove(e.x, e.y);
        break;
    case HostEvent::Kind::PenUp:
        PenUp(e.x, e.y);
        break;
    case HostEvent::Kind::KeyDown:
        Key(e, true);
        break;
    case HostEvent::Kind::KeyUp:
        Key(e, false);
        break;
    case HostEvent::Kind::Close:
        if (s.windows.Find(s.main) != nullptr) {
            Post(AsHwnd(s.main), WM_CLOSE, 0, 0);
        }
        break;
    case HostEvent::Kind::BringToFront:
        TakeFrontRequest(); // a request from now on asks again
        TheHost().BringToFront();
        if (s.windows.Find(s.main) != nullptr) {
            SetForegroundWindow(AsHwnd(s.main));
        }
        break;
    case HostEvent::Kind::PostToMain:
        // A command comes as the menu's would, and the menu gives none while a modal box or a
        // menu is up (so a script cannot open an About box inside the About box).
        if (e.message == WM_COMMAND && (!s.modal.empty() || OpenPopup() != 0)) {
            break;
        }
        if (s.windows.Find(s.main) != nullptr) {
            Post(AsHwnd(s.main), static_cast<UINT>(e.message), static_cast<WPARAM>(e.wParam),
                 static_cast<LPARAM>(e.lParam));
        }
        break;
    case HostEvent::Kind::None:
    case HostEvent::Kind::Wake:
        break;
    }
}

} // namespace vantrel::win
