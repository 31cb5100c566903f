// message_loop.cpp: the thread's message queue, sending and dispatching, the default window
// procedure and the observers. Calls the host for input through the input router.
#include <windows.h>

#include "win/input_queue.h"
#include "win/win_state.h"

namespace vantrel::win {
namespace {

constexpr std::size_t kMaxQueued = 1 << 16;
constexpr WPARAM kScClose = 0xF060;

// The lowest visible window with an area to repaint, or 0.
std::uintptr_t PaintCandidate() {
    System& s = Sys();
    for (std::uintptr_t h : s.zorder) {
        const Window* w = s.windows.Find(h);
        if (w != nullptr && w->visible && w->hasUpdate && !w->destroying) {
            return h;
        }
    }
    return 0;
}

void Fill(MSG& msg, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = TheHost().NowMs();
    msg.pt = POINT{0, 0};
}

} // namespace

LRESULT SendTo(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    System& s = Sys();
    Window* w = FindWindowRecord(hwnd);
    if (w == nullptr || w->proc == nullptr) {
        return 0;
    }
    WNDPROC proc = w->proc;
    if (s.messageObserver != nullptr) {
        s.messageObserver(hwnd, msg, wParam, lParam);
    }
    LRESULT result = proc(hwnd, msg, wParam, lParam);
    if (s.messageDoneObserver != nullptr) {
        s.messageDoneObserver(hwnd, msg, wParam, lParam);
    }
    return result;
}

void Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    System& s = Sys();
    if (s.queue.size() >= kMaxQueued) {
        return;
    }
    MSG msg;
    Fill(msg, hwnd, message, wParam, lParam);
    s.queue.push_back(msg);
}

BOOL NextMessage(MSG& msg) {
    System& s = Sys();
    for (;;) {
        if (!s.queue.empty()) {
            msg = s.queue.front();
            s.queue.pop_front();
            return msg.message == WM_QUIT ? FALSE : TRUE;
        }
        if (s.quitPosted) {
            s.quitPosted = false;
            Fill(msg, nullptr, WM_QUIT, static_cast<WPARAM>(s.quitCode), 0);
            return FALSE;
        }
        // Repaints are made only when nothing else is waiting, as the platform does.
        if (std::uintptr_t h = PaintCandidate()) {
            Fill(msg, AsHwnd(h), WM_PAINT, 0, 0);
            return TRUE;
        }
        // Everything drawn so far reaches the host before it waits for input.
        PresentPending();
        HostEvent event;
        if (TakeInput(event)) {
            ConsumeHostEvent(event);
            continue;
        }
        // Through the queue even while idle, so it knows every press it has let by (and keeps
        // their releases however full it gets).
        if (TheHost().WaitInput(event, kNoDeadline)) {
            QueueInput(event);
            continue;
        }
        // No input will ever come again: close the main window once, then give up.
        if (!s.closeFallbackPosted) {
            s.closeFallbackPosted = true;
            if (s.windows.Find(s.main) != nullptr) {
                Post(AsHwnd(s.main), WM_CLOSE, 0, 0);
                continue;
            }
        }
        Fill(msg, nullptr, WM_QUIT, 0, 0);
        return FALSE;
    }
}

} // namespace vantrel::win

namespace vantrel {

std::uint64_t PresentedFrames() {
    return win::Sys().frames;
}
void SetMessageObserver(MessageObserver observer) {
    win::Sys().messageObserver = observer;
}
void SetMessageDoneObserver(MessageObserver observer) {
    win::Sys().messageDoneObserver = observer;
}
void SetInputObserver(InputObserver observer) {
    win::Sys().inputObserver = observer;
}

} // namespace vantrel

using namespace vantrel;
using namespace vantrel::win;

extern "C" {

BOOL WINAPI GetMessageW(LPMSG lpMsg, HWND, UINT, UINT) {
    if (lpMsg == nullptr) {
        return -1;
    }
    return NextMessage(*lpMsg);
}

BOOL WINAPI PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    // A null window makes a message for the thread itself; any other handle must be live.
    if (hWnd != nullptr && FindWindowRecord(hWnd) == nullptr) {
        return FALSE;
    }
    if (Sys().queue.size() >= (1u << 16)) {
        return FALSE;
    }
    Post(hWnd, Msg, wParam, lParam);
    return TRUE;
}

BOOL WINAPI TranslateMessage(const MSG* lpMsg) {
    if (lpMsg == nullptr || lpMsg->message != WM_KEYDOWN) {
        return FALSE;
    }
    WPARAM key = lpMsg->wParam;
    WPARAM ch = 0;
    if (key >= 'A' && key <= 'Z') {
        if (KeyDown(VK_CONTROL)) {
            ch = key - 'A' + 1;
        } else {
            ch = KeyDown(VK_SHIFT) ? key : key + 32;
        }
    } else if ((key >= '0' && key <= '9') || key == ' ' || key == 0x0D || key == 0x08) {
        ch = key;
    }
    if (ch != 0) {
        Post(lpMsg->hwnd, WM_CHAR, ch, lpMsg->lParam);
    }
    return TRUE;
}

LRESULT WINAPI DispatchMessageW(const MSG* lpMsg) {
    if (lpMsg == nullptr) {
        return 0;
    }
    return SendTo(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

LRESULT WINAPI SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    return SendTo(hWnd, Msg, wParam, lParam);
}

LRESULT WINAPI DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM) {
    Window* w = FindWindowRecord(hWnd);
    if (w == nullptr) {
        return 0;
    }
    switch (Msg) {
    case WM_ERASEBKGND: {
        if (w->background == nullptr) {
            return 0;
        }
        RECT client{0, 0, w->Width(), w->Height()};
        FillRect(MakeHandle<HDC>(static_cast<std::uintptr_t>(wParam)), &client, w->background);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hWnd, &ps);
        EndPaint(hWnd, &ps);
        return 0;
    }
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == kScClose) {
            SendTo(hWnd, WM_CLOSE, 0, 0);
        }
        return 0;
    case WM_CLOSE:
        DestroyWindow(hWnd);
        return 0;
    case WM_ACTIVATE: // nothing to hand the focus to: the window system has no child controls
    default:
        return 0;
    }
}

void WINAPI PostQuitMessage(int nExitCode) {
    Sys().quitPosted = true;
    Sys().quitCode = nExitCode;
}

} // extern "C"
