// dialogs.cpp: modal dialogs from templates (DialogBoxIndirectParamW, EndDialog), their default
// procedure and static controls, and the shell's SHInitDialog. Calls the template reader, the
// resource reader for icons and the windows.h drawing calls.
#include <windows.h>
#include <aygshell.h>

#include <algorithm>

#include "gdi/gdi_internal.h"
#include "res/res_internal.h"
#include "win/dialog_template.h"
#include "win/win_state.h"

namespace vantrel::win {
namespace {

constexpr WORD kStaticClass = 0x0082;
constexpr DWORD kStaticTypeMask = 0x1F;
constexpr DWORD kSsCenter = 1;
constexpr DWORD kSsRight = 2;
// A template outside every module's resources is the caller's own memory; it is read only as
// far as its own counts and terminators reach, never beyond this.
constexpr std::size_t kCallerTemplateLimit = 1 << 16;

// A template inside a resource (of any type, in any module, whichever module the call names) is
// read no further than that resource's end.
std::span<const std::uint8_t> TemplateBytes(LPCDLGTEMPLATEW tmpl) {
    std::span<const std::uint8_t> b = res::ResourceBytesFrom(tmpl);
    if (!b.empty()) {
        return b;
    }
    return {reinterpret_cast<const std::uint8_t*>(tmpl), kCallerTemplateLimit};
}

void DrawIconItem(HDC dc, const Window& dialog, const DialogItem& item) {
    HICON icon = LoadIconW(dialog.instance, MAKEINTRESOURCEW(item.iconId));
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
    if (icon == nullptr || !res::IconImage(icon, 32, width, height, argb)) {
        return;
    }
    // The icon over the dialog's white, as the static control shows it.
    std::vector<std::uint32_t> rgb(argb.size());
    for (std::size_t i = 0; i < argb.size(); ++i) {
        rgb[i] = (argb[i] >> 24) != 0 ? (argb[i] & 0x00FFFFFF) : 0x00FFFFFF;
    }
    HBITMAP bitmap = gdi::CreateBitmapFromPixels(width, height, rgb.data());
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(dc, item.rect.left, item.rect.top, width, height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
}

void DrawDialog(HDC dc, const Window& dialog) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    for (const DialogItem& item : dialog.items) {
        DWORD type = item.style & kStaticTypeMask;
        if ((item.style & WS_VISIBLE) == 0) {
            continue;
        }
        if (type == SS_ICON) {
            DrawIconItem(dc, dialog, item);
            continue;
        }
        UINT format = DT_WORDBREAK;
        format |= type == kSsCenter ? DT_CENTER : (type == kSsRight ? DT_RIGHT : DT_LEFT);
        if ((item.style & SS_NOPREFIX) != 0) {
            format |= DT_NOPREFIX;
        }
        RECT r = item.rect;
        DrawTextW(dc, item.text.c_str(), static_cast<int>(item.text.size()), &r, format);
    }
}

void RemoveModal(std::uintptr_t h) {
    auto& m = Sys().modal;
    m.erase(std::remove(m.begin(), m.end(), h), m.end());
}

} // namespace

LRESULT CALLBACK DialogWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* d = FindWindowRecord(hwnd);
    if (d == nullptr) {
        return 0;
    }
    DLGPROC proc = d->dialogProc;
    INT_PTR handled = proc != nullptr ? proc(hwnd, msg, wParam, lParam) : 0;
    if (msg == WM_INITDIALOG || handled != 0) {
        return handled;
    }
    d = FindWindowRecord(hwnd);
    if (d == nullptr) {
        return 0;
    }
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        // The procedure saw WM_ERASEBKGND inside BeginPaint and may have destroyed the box.
        d = FindWindowRecord(hwnd);
        if (dc != nullptr && d != nullptr) {
            DrawDialog(dc, *d);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_CLOSE:
        // A dialog is closed by its procedure, as if Cancel had been chosen.
        SendTo(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
        return 0;
    default:
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

} // namespace vantrel::win

using namespace vantrel;
using namespace vantrel::win;

extern "C" {

INT_PTR WINAPI DialogBoxIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW hDialogTemplate,
                                       HWND hWndParent, DLGPROC lpDialogFunc, LPARAM dwInitParam) {
    if (hDialogTemplate == nullptr) {
        return -1;
    }
    DialogTemplate t;
    std::string reason;
    if (!ReadDialogTemplate(TemplateBytes(hDialogTemplate), t, reason)) {
        return -1;
    }
    int baseX = 0;
    int baseY = 0;
    DefaultFontUnits(baseX, baseY);
    auto px = [&](int v) { return v * baseX / 4; };
    auto py = [&](int v) { return v * baseY / 8; };
    const Window* owner = FindWindowRecord(hWndParent);
    POINT origin = owner != nullptr ? POINT{owner->rect.left, owner->rect.top}
                                    : POINT{kWorkArea.left, kWorkArea.top};
    RECT r{origin.x + px(t.x), origin.y + py(t.y), 0, 0};
    r.right = r.left + std::clamp(px(t.cx), 0, 4096);
    r.bottom = r.top + std::clamp(py(t.cy), 0, 4096);
    HWND hwnd = MakeWindow(Role::Dialog, u"Dialog", t.caption, t.style & ~WS_VISIBLE, r, hWndParent,
                           DialogWindowProc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    Window* d = FindWindowRecord(hwnd);
    if (d == nullptr) {
        return -1;
    }
    std::uintptr_t h = HandleValue(hwnd);
    d->dialogProc = lpDialogFunc;
    d->instance = hInstance;
    for (const TemplateItem& ti : t.items) {
        DialogItem item;
        item.style = ti.style;
        item.id = ti.id;
        item.rect = RECT{px(ti.x), py(ti.y), px(ti.x) + px(ti.cx), py(ti.y) + py(ti.cy)};
        if (ti.classOrdinal != kStaticClass) {
            continue; // only static controls are shown
        }
        if (ti.textIsOrdinal) {
            item.iconId = ti.textOrdinal;
        } else {
            item.text = ti.text;
        }
        d->items.push_back(std::move(item));
    }
    Sys().modal.push_back(h);
    SendTo(hwnd, WM_INITDIALOG, 0, dwInitParam);
    if (Window* again = FindWindowRecord(hwnd); again != nullptr && !again->dialogEnded) {
        ShowWindow(hwnd, SW_SHOW);
        RefreshTopBar();
    }
    // The dialog's own loop: every window's messages are dispatched, and no accelerator table
    // is applied, so the owner's keys do nothing while the box is up.
    for (;;) {
        Window* w = FindWindowRecord(hwnd);
        if (w == nullptr || w->dialogEnded) {
            break;
        }
        MSG msg;
        if (!NextMessage(msg)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == WM_KEYDOWN && msg.hwnd == hwnd &&
            (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE)) {
            SendTo(hwnd, WM_COMMAND, MAKEWPARAM(msg.wParam == VK_RETURN ? IDOK : IDCANCEL, 0), 0);
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    INT_PTR result = 0;
    if (Window* w = FindWindowRecord(hwnd); w != nullptr && w->dialogEnded) {
        result = w->dialogResult;
    }
    RemoveModal(h);
    DestroyWindow(hwnd);
    RefreshTopBar();
    return result;
}

BOOL WINAPI EndDialog(HWND hDlg, INT_PTR nResult) {
    Window* d = FindWindowRecord(hDlg);
    if (d == nullptr || d->role != Role::Dialog) {
        return FALSE;
    }
    d->dialogEnded = true;
    d->dialogResult = nResult;
    // Wakes the modal loop, which looks at the flag after each message.
    Post(hDlg, WM_NULL, 0, 0);
    return TRUE;
}

BOOL WINAPI SHInitDialog(PSHINITDLGINFO pshidi) {
    if (pshidi == nullptr) {
        return FALSE;
    }
    Window* d = FindWindowRecord(pshidi->hDlg);
    if (d == nullptr || d->role != Role::Dialog) {
        return FALSE;
    }
    if ((pshidi->dwMask & SHIDIM_FLAGS) != 0) {
        DWORD flags = pshidi->dwFlags;
        if ((flags & (SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIZEDLG)) != 0) {
            MoveWindow(pshidi->hDlg, kWorkArea.left, kWorkArea.top,
                       kWorkArea.right - kWorkArea.left, kWorkArea.bottom - kWorkArea.top, TRUE);
        }
        if (Window* again = FindWindowRecord(pshidi->hDlg)) {
            again->doneButton = (flags & SHIDIF_DONEBUTTON) != 0;
        }
        RefreshTopBar();
    }
    return TRUE;
}

} // extern "C"
