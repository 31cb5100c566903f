// painting.cpp: update regions and the contexts a window draws through (BeginPaint/EndPaint,
// GetDC/ReleaseDC). A released context that drew something sends the screen to the host.
#include <windows.h>

#include <cstring>

#include "gdi/gdi_internal.h"
#include "win/win_state.h"

using namespace vantrel;
using namespace vantrel::win;

namespace {

// A window draws straight onto the screen where nothing covers it (rows of the screen's width,
// the same client coordinates) and onto its own pixels where other windows do, so a frame is
// copied once, not once more by the composition.
HDC IssueDc(std::uintptr_t window, Window& w, RECT clip, bool paint) {
    clip = Intersect(clip, RECT{0, 0, w.Width(), w.Height()});
    HDC dc = nullptr;
    if (PlaceInScreen(window, w)) {
        dc = gdi::CreateTargetDC(ScreenPixelsOf(w), kScreenWidth, w.Height(), POINT{0, 0}, clip);
        if (dc != nullptr && !gdi::KeepAside(dc, w.pixels.data(), w.Width(), InPlaceCovered())) {
            gdi::DeleteTargetDC(dc);
            dc = nullptr;
        }
    } else {
        dc = gdi::CreateTargetDC(w.pixels.data(), w.Width(), w.Height(), POINT{0, 0}, clip);
    }
    if (dc != nullptr) {
        Sys().dcs[HandleValue(dc)] = IssuedDc{window, paint, w.invalidations};
    }
    return dc;
}

// Gives back a context issued for this window; false when it is none of its contexts.
bool GiveBack(std::uintptr_t window, HDC dc, bool paint, IssuedDc* issued) {
    System& s = Sys();
    auto it = s.dcs.find(HandleValue(dc));
    Window* w = s.windows.Find(window);
    if (it == s.dcs.end() || w == nullptr || it->second.window != window ||
        it->second.paint != paint) {
        return false;
    }
    if (issued != nullptr) {
        *issued = it->second;
    }
    s.dcs.erase(it);
    if (CloseBackingDc(*w, dc)) {
        PresentPending();
    }
    return true;
}

} // namespace

extern "C" {

BOOL WINAPI InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
    Window* w = FindWindowRecord(hWnd);
    if (w == nullptr) {
        return FALSE;
    }
    RECT client{0, 0, w->Width(), w->Height()};
    RECT area = lpRect == nullptr ? client : Intersect(*lpRect, client);
    ++w->invalidations;
    if (IsEmpty(area)) {
        return TRUE;
    }
    w->update = w->hasUpdate ? Union(w->update, area) : area;
    w->hasUpdate = true;
    w->erase = w->erase || bErase != FALSE;
    return TRUE;
}

BOOL WINAPI UpdateWindow(HWND hWnd) {
    Window* w = FindWindowRecord(hWnd);
    if (w == nullptr) {
        return FALSE;
    }
    if (w->visible && w->hasUpdate) {
        SendTo(hWnd, WM_PAINT, 0, 0);
    }
    return TRUE;
}

HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
    Window* w = FindWindowRecord(hWnd);
    if (lpPaint != nullptr) {
        std::memset(lpPaint, 0, sizeof(*lpPaint));
    }
    // No window (the start-up repaint before the main window is recorded) gives no surface.
    if (w == nullptr || lpPaint == nullptr) {
        return nullptr;
    }
    RECT area = w->hasUpdate ? w->update : RECT{0, 0, 0, 0};
    bool erase = w->erase;
    w->erase = false;
    HDC dc = IssueDc(HandleValue(hWnd), *w, area, true);
    if (dc == nullptr) {
        // A window with no area has nothing to paint: its request is settled here, or the
        // loop would ask it to paint again and again.
        w->hasUpdate = false;
        w->update = RECT{0, 0, 0, 0};
        return nullptr;
    }
    lpPaint->hdc = dc;
    lpPaint->rcPaint = area;
    if (erase) {
        lpPaint->fErase = SendTo(hWnd, WM_ERASEBKGND, HandleValue(dc), 0) == 0 ? TRUE : FALSE;
    }
    return dc;
}

BOOL WINAPI EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) {
    Window* w = FindWindowRecord(hWnd);
    if (w == nullptr || lpPaint == nullptr) {
        return FALSE;
    }
    IssuedDc issued;
    std::uintptr_t window = HandleValue(hWnd);
    std::uint32_t before = w->invalidations;
    bool ok = false;
    {
        System& s = Sys();
        auto it = s.dcs.find(HandleValue(lpPaint->hdc));
        ok = it != s.dcs.end() && it->second.window == window && it->second.paint;
        if (ok) {
            issued = it->second;
        }
    }
    if (!ok) {
        return FALSE;
    }
    // The request is settled unless the window was invalidated again while it painted.
    if (issued.invalidationsAtBegin == before) {
        w->hasUpdate = false;
        w->update = RECT{0, 0, 0, 0};
    }
    GiveBack(window, lpPaint->hdc, true, nullptr);
    return TRUE;
}

HDC WINAPI GetDC(HWND hWnd) {
    Window* w = FindWindowRecord(hWnd);
    if (w == nullptr) {
        return nullptr;
    }
    return IssueDc(HandleValue(hWnd), *w, RECT{0, 0, w->Width(), w->Height()}, false);
}

int WINAPI ReleaseDC(HWND hWnd, HDC hDC) {
    return GiveBack(HandleValue(hWnd), hDC, false, nullptr) ? 1 : 0;
}

} // extern "C"
