// aygshell.cpp (Windows build): the handheld shell's menu bar, full-screen dialog and settings
// hook, mapped onto desktop Windows: a standard menu, an ordinary dialog with a Done button.
#include <aygshell.h>

#include <vantrel/basics.h>

#undef SetForegroundWindow // the system's own, which the translation below calls

namespace {

constexpr int kClientWidth = vantrel::kPictureWidth;
constexpr int kClientHeight = vantrel::kPictureHeight;
constexpr int kMenuBarHeight = vantrel::kBarHeight; // which the shell's placement subtracts

LRESULT CALLBACK MenuBarStandIn(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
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
    return info->hwndMB != NULL;
}

extern "C" BOOL WINAPI SHInitDialog(PSHINITDLGINFO info) {
    if (info == NULL || info->hDlg == NULL || (info->dwMask & SHIDIM_FLAGS) == 0) {
        return FALSE;
    }
    if (info->dwFlags & SHIDIF_DONEBUTTON) {
        HWND dialog = info->hDlg;
        // The handheld puts Done in the title bar, and that is the only way out; here it is an
        // ordinary default button in the bottom right corner, and the close box, whose IDCANCEL
        // the dialog would ignore, goes.
        RECT size = {0, 0, 50, 14};
        RECT margin = {0, 0, 7, 7};
        MapDialogRect(dialog, &size);
        MapDialogRect(dialog, &margin);
        RECT client;
        GetClientRect(dialog, &client);
        HWND done = CreateWindowExW(
            0, L"BUTTON", L"Done", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
            client.right - margin.right - size.right, client.bottom - margin.bottom - size.bottom,
            size.right, size.bottom, dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDOK)),
            reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(dialog, GWLP_HINSTANCE)), NULL);
        SendMessageW(done, WM_SETFONT, SendMessageW(dialog, WM_GETFONT, 0, 0), TRUE);
        SetFocus(done);
        LONG_PTR style = GetWindowLongPtrW(dialog, GWL_STYLE);
        SetWindowLongPtrW(dialog, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_SYSMENU));
        SetWindowPos(dialog, NULL, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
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
