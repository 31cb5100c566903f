// stylus_check.cpp (Windows build, run under Wine by stylus.sh): the Windows layer's hold on the
// stylus against Wine's own window system. A window held by HoldStylusStrokes is pressed through
// SendInput; each case then ends the stroke one way (let go outside the window, the capture
// taken by another window, the window disabled as a box opening does, the mode cancelled) and
// the messages the window's own procedure saw must end with one WM_LBUTTONUP, at the stroke's
// last point, with nobody holding the capture after it.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "stylus_capture.h"

namespace {

struct Seen {
    UINT message;
    int x;
    int y;
};

std::vector<Seen> seen;

LRESULT CALLBACK Logged(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN || message == WM_MOUSEMOVE || message == WM_LBUTTONUP) {
        seen.push_back(
            {message, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Every message waiting, sent or posted, handled.
void Pump() {
    MSG msg;
    for (int round = 0; round < 3; ++round) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&msg);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

void Mouse(DWORD flags, POINT at) {
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    LONG width = GetSystemMetrics(SM_CXSCREEN);
    LONG height = GetSystemMetrics(SM_CYSCREEN);
    in.mi.dx = static_cast<LONG>((static_cast<LONGLONG>(at.x) * 65536 + width - 1) / width);
    in.mi.dy = static_cast<LONG>((static_cast<LONGLONG>(at.y) * 65536 + height - 1) / height);
    SendInput(1, &in, sizeof(in));
    Pump();
}

POINT OnScreen(HWND window, int x, int y) {
    POINT p = {x, y};
    ClientToScreen(window, &p);
    return p;
}

enum class Ending { LetGoOutside, CaptureTaken, WindowDisabled, ModeCancelled };

struct Case {
    const char* name;
    Ending ending;
};

// The stroke: pressed at (30, 40), moved to (80, 60) and then 50 pixels right of the client
// area, so its last point lies outside the window.
bool Check(const Case& c, HWND window, HWND other) {
    EnableWindow(window, TRUE);
    Mouse(0, OnScreen(window, 30, 40));
    seen.clear();
    Mouse(MOUSEEVENTF_LEFTDOWN, OnScreen(window, 30, 40));
    Mouse(0, OnScreen(window, 80, 60));
    RECT client;
    GetClientRect(window, &client);
    const POINT last = {client.right + 50, 60};
    Mouse(0, OnScreen(window, last.x, last.y));
    std::string why;
    if (GetCapture() != window) {
        why = "the window does not hold the capture while pressed";
    }
    switch (c.ending) {
    case Ending::LetGoOutside:
        break;
    case Ending::CaptureTaken:
        SetCapture(other);
        ReleaseCapture();
        break;
    case Ending::WindowDisabled:
        EnableWindow(window, FALSE);
        break;
    case Ending::ModeCancelled:
        SendMessageW(window, WM_CANCELMODE, 0, 0);
        break;
    }
    Mouse(MOUSEEVENTF_LEFTUP, OnScreen(window, last.x, last.y));
    int ups = 0;
    for (const Seen& s : seen) {
        ups += s.message == WM_LBUTTONUP ? 1 : 0;
    }
    if (why.empty() && (seen.empty() || seen.front().message != WM_LBUTTONDOWN)) {
        why = "the press did not reach the window";
    } else if (why.empty() && ups != 1) {
        why = std::to_string(ups) + " WM_LBUTTONUP instead of one";
    } else if (why.empty() && (seen.back().message != WM_LBUTTONUP || seen.back().x != last.x ||
                               seen.back().y != last.y)) {
        why = "the stroke did not end with WM_LBUTTONUP at (" + std::to_string(last.x) + ", " +
              std::to_string(last.y) + ") (last: message " + std::to_string(seen.back().message) +
              " at " + std::to_string(seen.back().x) + ", " + std::to_string(seen.back().y) + ")";
    } else if (why.empty() && GetCapture() != nullptr) {
        why = "the capture is still held after the stroke";
    }
    std::printf("%s: %s\n", why.empty() ? "ok" : "FAIL", c.name);
    if (!why.empty()) {
        std::printf("  %s\n", why.c_str());
    }
    return why.empty();
}

} // namespace

int main() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW cls = {};
    cls.lpfnWndProc = Logged;
    cls.hInstance = instance;
    cls.lpszClassName = L"VantrelStylusCheck";
    if (RegisterClassW(&cls) == 0) {
        std::printf("FAIL: cannot register the window class\n");
        return 1;
    }
    HWND window = CreateWindowExW(0, cls.lpszClassName, L"held", WS_POPUP | WS_VISIBLE, 100, 100,
                                  240, 270, nullptr, nullptr, instance, nullptr);
    HWND other = CreateWindowExW(0, cls.lpszClassName, L"other", WS_POPUP | WS_VISIBLE, 500, 100,
                                 100, 100, nullptr, nullptr, instance, nullptr);
    if (window == nullptr || other == nullptr) {
        std::printf("FAIL: cannot make the windows\n");
        return 1;
    }
    HoldStylusStrokes(window);
    SetForegroundWindow(window);
    Pump();
    const Case cases[] = {
        {"let go outside the window", Ending::LetGoOutside},
        {"the capture taken by another window", Ending::CaptureTaken},
        {"the window disabled, as a box opening does", Ending::WindowDisabled},
        {"the mode cancelled", Ending::ModeCancelled},
    };
    bool good = true;
    for (const Case& c : cases) {
        good = Check(c, window, other) && good;
    }
    DestroyWindow(other);
    DestroyWindow(window);
    return good ? 0 : 1;
}
