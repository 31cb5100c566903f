// accelerators.cpp: TranslateAcceleratorW, matching key messages against a loaded table with
// the modifier keys as the window system last saw them, and none while a stroke holds the pen.
// Calls the resource reader's tables and the input routing's state.
#include <windows.h>

#include "res/res_internal.h"
#include "win/win_state.h"

using namespace vantrel;
using namespace vantrel::win;

namespace {
constexpr unsigned kVkMenu = 0x12;
constexpr UINT kSysKeyDown = 0x0104;
} // namespace

extern "C" {

int WINAPI TranslateAcceleratorW(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg) {
    if (lpMsg == nullptr || FindWindowRecord(hWnd) == nullptr) {
        return 0;
    }
    bool keyDown = lpMsg->message == WM_KEYDOWN || lpMsg->message == kSysKeyDown;
    bool character = lpMsg->message == WM_CHAR;
    if (!keyDown && !character) {
        return 0;
    }
    std::vector<res::Accel> entries;
    if (!res::AccelEntries(hAccTable, entries)) {
        return 0;
    }
    bool control = KeyDown(VK_CONTROL);
    bool shift = KeyDown(VK_SHIFT);
    bool alt = KeyDown(kVkMenu);
    for (const res::Accel& a : entries) {
        bool matches = false;
        if ((a.flags & FVIRTKEY) != 0) {
            matches = keyDown && lpMsg->wParam == a.key && ((a.flags & FCONTROL) != 0) == control &&
                      ((a.flags & FSHIFT) != 0) == shift && ((a.flags & FALT) != 0) == alt;
        } else {
            // A character entry matches the character the key made.
            matches = character && lpMsg->wParam == a.key && ((a.flags & FALT) != 0) == alt;
        }
        if (matches) {
            // While a stroke holds the pen the key is taken but gives no command, as the desktop
            // does while the mouse is captured: no box opens under a stroke.
            if (!StrokeHeld()) {
                SendTo(hWnd, WM_COMMAND, MAKEWPARAM(a.command, 1), 0);
            }
            return 1;
        }
    }
    return 0;
}

} // extern "C"
