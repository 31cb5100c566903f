// aygshell.cpp (Windows build): the handheld shell's menu bar, full-screen dialog and settings
// hook, mapped onto desktop Windows: a standard menu, a dialog over the game's window with a
// button that reads "OK".
#include <aygshell.h>

#include <vantrel/basics.h>

#include "stylus_capture.h"

#undef SetForegroundWindow // the system's own, which the translation below calls

namespace {

constexpr int kClientWidth = vantrel::kPictureWidth;
constexpr int kClientHeight = vantrel::kPictureHeight;
constexpr int kMenuBarHeight = vantrel::kBarHeight; // which the shell's placement subtracts

// The shell's start-up places the window with MoveWindow(..., FALSE) once it is shown. The
// handheld's window has no frame; here the menu bar gave it a frame, a caption and a menu, and a
// move that asks for no redraw redraws none of them, so they would stay as the move left them
// (black, under Wine) until another window passed over the game. The desktop leaves that redraw
// to the program, so this watch does it: after the window's first such move its frame is
// invalidated, to be painted with the client, which is still to be repainted at that point.
struct PlacementWatch {
    HWND window = NULL;
    HHOOK hook = NULL;
};

PlacementWatch placement;

void EndPlacementWatch() {
    if (placement.hook != NULL) {
        UnhookWindowsHookEx(placement.hook);
    }
    placement = PlacementWatch();
}

LRESULT CALLBACK AfterMessage(int code, WPARAM wParam, LPARAM lParam) {
    LRESULT next = CallNextHookEx(placement.hook, code, wParam, lParam);
    const CWPRETSTRUCT* sent = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->hwnd == placement.window &&
        sent->message == WM_WINDOWPOSCHANGED) {
        const WINDOWPOS* pos = reinterpret_cast<const WINDOWPOS*>(sent->lParam);
        if ((pos->flags & SWP_NOREDRAW) != 0) {
            RedrawWindow(placement.window, NULL, NULL, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
            EndPlacementWatch();
        }
    }
    return next;
}

LRESULT CALLBACK MenuBarStandIn(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        EndPlacementWatch(); // the window went before it was placed
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The menu bar is the parent's own menu here; the shell still wants a window to destroy later,
// so it gets a hidden child that stands in for the handheld's bar.
HWND MakeStandIn(HWND parent, HINSTANCE instance) {
    static ATOM atom = 0;
    if (atom == 0) {
        WNDCLASSW cls = {};
        cls.lpfnWndProc = MenuBarStandIn;
        cls.hInstance = instance;
        cls.lpszClassName = L"VantrelMenuBarStandIn";
        atom = RegisterClassW(&cls);
    }
    return CreateWindowExW(0, L"VantrelMenuBarStandIn", L"", WS_CHILD, 0, 0, 0, 0, parent, NULL,
                           instance, NULL);
}

// The handheld keeps no pixels of a covered window: when a box goes, the windows it uncovers
// are told to repaint. The desktop keeps them and repaints nothing, so the full-screen box, which
// covers the game's whole window, hands its owner that repaint itself when it is hidden (EndDialog
// hides it before it goes) or destroyed while still shown.
constexpr wchar_t kDialogProcProperty[] = L"VantrelDialogProc";

void UncoverOwner(HWND dialog) {
    HWND owner = GetWindow(dialog, GW_OWNER);
    RECT covered;
    if (owner == NULL || !GetWindowRect(dialog, &covered)) {
        return;
    }
    MapWindowPoints(HWND_DESKTOP, owner, reinterpret_cast<POINT*>(&covered), 2);
    RedrawWindow(owner, &covered, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

LRESULT CALLBACK FullScreenDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC original = reinterpret_cast<WNDPROC>(GetPropW(dialog, kDialogProcProperty));
    if (message == WM_WINDOWPOSCHANGED &&
        (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_HIDEWINDOW) != 0) {
        UncoverOwner(dialog);
    } else if (message == WM_DESTROY && IsWindowVisible(dialog)) {
        UncoverOwner(dialog);
    } else if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        RemovePropW(dialog, kDialogProcProperty);
    }
    return CallWindowProcW(original, dialog, message, wParam, lParam);
}

} // namespace

extern "C" BOOL WINAPI SHCreateMenuBar(SHMENUBARINFO* info) {
    if (info == NULL || info->hwndParent == NULL) {
        return FALSE;
    }
    HRSRC found = FindResourceW(info->hInstRes, MAKEINTRESOURCEW(info->nToolBarId), RT_RCDATA);
    if (found == NULL || SizeofResource(info->hInstRes, found) < 4) {
        return FALSE;
    }
    const WORD* words = static_cast<const WORD*>(LockResource(LoadResource(info->hInstRes, found)));
    if (words == NULL) {
        return FALSE;
    }
    HMENU menu = LoadMenuW(info->hInstRes, MAKEINTRESOURCEW(words[0]));
    if (menu == NULL || !SetMenu(info->hwndParent, menu)) {
        return FALSE;
    }
    // The shell's own placement then moves the window to its top-left corner with the right and
    // the reduced bottom edge as width and height. At (0, 0) and 26 pixels taller than needed,
    // that leaves a 240 x 270 client area, and the back buffer, which takes the client size of
    // this moment, is at least as large. (Anywhere right of 0 or lower than 26 the back buffer
    // would come out narrower or lower than the picture, so the taskbar is not avoided.)
    RECT outer = {0, 0, kClientWidth, kClientHeight};
    DWORD style = static_cast<DWORD>(GetWindowLongPtrW(info->hwndParent, GWL_STYLE));
    AdjustWindowRectEx(&outer, style | WS_CAPTION | WS_SYSMENU, TRUE, 0);
    int width = outer.right - outer.left;
    int height = outer.bottom - outer.top + kMenuBarHeight;
    SetWindowLongPtrW(info->hwndParent, GWL_STYLE,
                      style | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
    SetWindowPos(info->hwndParent, NULL, 0, 0, width, height, SWP_NOZORDER | SWP_FRAMECHANGED);
    info->hwndMB = MakeStandIn(info->hwndParent, info->hInstRes);
    if (info->hwndMB == NULL) {
        return FALSE;
    }
    // The window with the handheld's menu bar is the program's own, which the handheld's stylus
    // stays with from a press until the release.
    HoldStylusStrokes(info->hwndParent);
    EndPlacementWatch();
    placement.window = info->hwndParent;
    placement.hook = SetWindowsHookExW(WH_CALLWNDPROCRET, AfterMessage, NULL, GetCurrentThreadId());
    return TRUE;
}

extern "C" BOOL WINAPI SHInitDialog(PSHINITDLGINFO info) {
    if (info == NULL || info->hDlg == NULL || (info->dwMask & SHIDIM_FLAGS) == 0) {
        return FALSE;
    }
    HWND dialog = info->hDlg;
    if (GetPropW(dialog, kDialogProcProperty) == NULL) {
        LONG_PTR original =
            SetWindowLongPtrW(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FullScreenDialog));
        SetPropW(dialog, kDialogProcProperty, reinterpret_cast<HANDLE>(original));
    }
    UINT frame = SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOACTIVATE;
    if (info->dwFlags & SHIDIF_DONEBUTTON) {
        // Done is the only way out, as on the handheld: the close box, whose IDCANCEL the
        // dialog would ignore, goes.
        LONG_PTR style = GetWindowLongPtrW(dialog, GWL_STYLE);
        SetWindowLongPtrW(dialog, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_SYSMENU));
    }
    RECT place;
    HWND owner = GetWindow(dialog, GW_OWNER);
    if ((info->dwFlags & SHIDIF_SIZEDLGFULLSCREEN) != 0 && owner != NULL &&
        GetWindowRect(owner, &place)) {
        // The handheld's full screen is the game's whole area; on the desktop that is the
        // game's window, so the box covers it exactly, whatever its template's size comes to
        // in the system's dialog font.
        SetWindowPos(dialog, NULL, place.left, place.top, place.right - place.left,
                     place.bottom - place.top, frame);
    } else {
        SetWindowPos(dialog, NULL, 0, 0, 0, 0, frame | SWP_NOMOVE | SWP_NOSIZE);
    }
    if (info->dwFlags & SHIDIF_DONEBUTTON) {
        // The handheld puts its Done button, which reads "OK", in the title bar; here it is an
        // ordinary default button in the bottom right corner of the box, reading the same.
        RECT size = {0, 0, 50, 14};
        RECT margin = {0, 0, 7, 7};
        MapDialogRect(dialog, &size);
        MapDialogRect(dialog, &margin);
        RECT client;
        GetClientRect(dialog, &client);
        HWND done = CreateWindowExW(
            0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
            client.right - margin.right - size.right, client.bottom - margin.bottom - size.bottom,
            size.right, size.bottom, dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDOK)),
            reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(dialog, GWLP_HINSTANCE)), NULL);
        SendMessageW(done, WM_SETFONT, SendMessageW(dialog, WM_GETFONT, 0, 0), TRUE);
        SetFocus(done);
    }
    return TRUE;
}

extern "C" BOOL WINAPI SHHandleWMSettingChange(HWND, WPARAM, LPARAM, SHACTIVATEINFO*) {
    return TRUE;
}

extern "C" BOOL WINAPI CeSetForegroundWindow(HWND window) {
    UINT_PTR value = reinterpret_cast<UINT_PTR>(window);
    HWND target = reinterpret_cast<HWND>(value & ~static_cast<UINT_PTR>(1));
    if ((value & 1) != 0 && IsWindow(target)) {
        if (IsIconic(target)) {
            // Asynchronous: the other program's thread restores it, and a hung one blocks nobody.
            ShowWindowAsync(target, SW_RESTORE);
        }
        HWND popup = GetLastActivePopup(target);
        if (popup != NULL) {
            target = popup;
        }
    }
    return SetForegroundWindow(target);
}
