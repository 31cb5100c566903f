// stylus_capture.cpp (Windows build): the handheld's hold on the stylus for the game's window,
// between the system's mouse messages and the window's own procedure. The handheld keeps every
// pen message of a stroke with the window that was pressed, until the pen is lifted; the desktop
// sends a release to whatever lies under the pointer, so a stroke that left the window would
// never end in the game, and the next pointer movement without a button would reach it as a drag.
#include "stylus_capture.h"

namespace {

constexpr wchar_t kCaptureProcProperty[] = L"VantrelStylusProc";

// At most one window holds a stroke: the system has one mouse capture at a time.
struct Stroke {
    HWND holder = NULL;
    LPARAM last = 0; // where the pen last was, in the holder's client pixels
};

Stroke stroke;

WNDPROC OriginalOf(HWND window) {
    return reinterpret_cast<WNDPROC>(GetPropW(window, kCaptureProcProperty));
}

LRESULT CALLBACK CapturingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC original = OriginalOf(window);
    switch (message) {
    case WM_LBUTTONDOWN:
        if (stroke.holder != window) {
            stroke.holder = window;
            SetCapture(window);
        }
        stroke.last = lParam;
        break;
    case WM_MOUSEMOVE:
        if (stroke.holder == window) {
            stroke.last = lParam;
        }
        break;
    case WM_LBUTTONUP:
        if (stroke.holder == window) {
            // Cleared first: the release below is this stroke's own end, not a loss.
            stroke.holder = NULL;
            LRESULT result = CallWindowProcW(original, window, message, wParam, lParam);
            if (GetCapture() == window) {
                ReleaseCapture();
            }
            return result;
        }
        break;
    case WM_CAPTURECHANGED:
        if (stroke.holder == window && reinterpret_cast<HWND>(lParam) != window) {
            // Taken away mid-stroke (another program came forward, a box opened, the system
            // cancelled the mode): the game is told the stroke ended where the pen last was.
            stroke.holder = NULL;
            CallWindowProcW(original, window, WM_LBUTTONUP, 0, stroke.last);
        }
        break;
    case WM_NCDESTROY:
        if (stroke.holder == window) {
            stroke.holder = NULL;
        }
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        RemovePropW(window, kCaptureProcProperty);
        break;
    default:
        break;
    }
    return CallWindowProcW(original, window, message, wParam, lParam);
}

} // namespace

void HoldStylusStrokes(HWND window) {
    if (window == NULL || OriginalOf(window) != NULL) {
        return;
    }
    LONG_PTR original =
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CapturingProc));
    if (original != 0 &&
        !SetPropW(window, kCaptureProcProperty, reinterpret_cast<HANDLE>(original))) {
        SetWindowLongPtrW(window, GWLP_WNDPROC, original); // no stroke is held, as before
    }
}
