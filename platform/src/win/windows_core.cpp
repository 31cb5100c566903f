// windows_core.cpp: window classes, the window table and z-order, and the calls that make, find,
// place, show and destroy windows. Calls the message, screen and single-instance parts.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>

#include "gdi/gdi_internal.h"
#include "res/res_internal.h"
#include "win/input_queue.h"
#include "win/instance_calls.h"
#include "win/win_state.h"

namespace vantrel::win {

namespace {
// Read by PostInput from other threads too.
std::atomic<Host*> currentHost = nullptr;
} // namespace

System& Sys() {
    static System system;
    return system;
}

Host& TheHost() {
    if (Host* host = CurrentHost()) {
        return *host;
    }
    System& s = Sys();
    if (!s.fallbackHost) {
        s.fallbackHost = MakeHeadlessHost(nullptr);
    }
    return *s.fallbackHost;
}

Window* FindWindowRecord(HWND hwnd) {
    return Sys().windows.Find(HandleValue(hwnd));
}

namespace {

constexpr int kMaxWindowSide = 4096;

std::u16string FromWide(LPCWSTR text, std::size_t limit = 4096) {
    std::u16string out;
    if (text == nullptr) {
        return out;
    }
    for (std::size_t i = 0; i < limit && text[i] != 0; ++i) {
        out.push_back(text[i]);
    }
    return out;
}

bool SameName(const std::u16string& a, const std::u16string& b) {
    return EqualsIgnoringAsciiCase<char16_t>(a, b);
}

constexpr ATOM kFirstAtom = 0xC000;

const WindowClass* FindClass(LPCWSTR name) {
    System& s = Sys();
    if (name == nullptr) {
        return nullptr;
    }
    if (IS_INTRESOURCE(name)) {
        std::size_t atom = reinterpret_cast<std::uintptr_t>(name);
        if (atom < kFirstAtom || atom - kFirstAtom >= s.classes.size()) {
            return nullptr;
        }
        return &s.classes[atom - kFirstAtom];
    }
    std::u16string wanted = FromWide(name);
    for (const WindowClass& c : s.classes) {
        if (SameName(c.name, wanted)) {
            return &c;
        }
    }
    return nullptr;
}

int ClampSide(int v) {
    return std::clamp(v, 0, kMaxWindowSide);
}

// Far beyond any screen, yet so far inside int that a place plus a side, or a screen point
// minus a place, cannot overflow.
int ClampPlace(int v) {
    constexpr int kMaxPlace = 1 << 24;
    return std::clamp(v, -kMaxPlace, kMaxPlace);
}

// The first live application window, in order of creation.
void ChooseMain() {
    System& s = Sys();
    if (s.windows.Find(s.main) != nullptr) {
        return;
    }
    s.main = 0;
    std::uintptr_t best = 0;
    s.windows.ForEach([&](std::uintptr_t h, const Window& w) {
        if (w.role == Role::App && !w.destroying && best == 0) {
            best = h;
        }
    });
    s.main = best;
}

void AnnounceMain(const Window& w) {
    Host& host = TheHost();
    host.SetTitle(w.title);
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
    if (w.icon != nullptr && res::IconImage(w.icon, 32, width, height, argb)) {
        host.SetIcon(width, height, argb.data());
    }
}

} // namespace

void ResizeBacking(Window& w, int width, int height) {
    if (Sys().inPlace != 0 && Sys().windows.Find(Sys().inPlace) == &w) {
        TakeBackInPlace(); // its pixels are on the screen at the old place
    }
    gdi::ForgetCopies();
    // New area comes up white; what the window had drawn stays where it still fits.
    Backing pixels(static_cast<std::size_t>(width) * height, 0x00FFFFFF);
    int oldWidth = w.Width();
    int oldHeight = w.Height();
    if (w.pixels.size() == static_cast<std::size_t>(oldWidth) * oldHeight) {
        int keepW = std::min(width, oldWidth);
        int keepH = std::min(height, oldHeight);
        for (int y = 0; y < keepH; ++y) {
            std::copy_n(w.pixels.begin() + static_cast<std::ptrdiff_t>(y) * oldWidth, keepW,
                        pixels.begin() + static_cast<std::ptrdiff_t>(y) * width);
        }
    }
    w.pixels.swap(pixels);
}

HWND MakeWindow(Role role, const std::u16string& className, const std::u16string& title,
                DWORD style, RECT rect, HWND owner, WNDPROC proc, HBRUSH background) {
    System& s = Sys();
    auto w = std::make_unique<Window>();
    w->role = role;
    w->className = className;
    w->title = title;
    w->style = style;
    w->proc = proc;
    w->background = background;
    // Sides are held to the range every window has, so no caller's arithmetic can make an
    // inverted window or ask for a backing of negative size.
    auto side = [](LONG from, LONG to) {
        return static_cast<LONG>(
            std::clamp<long long>(static_cast<long long>(to) - from, 0, kMaxWindowSide));
    };
    rect.right = rect.left + side(rect.left, rect.right);
    rect.bottom = rect.top + side(rect.top, rect.bottom);
    w->rect = RECT{0, 0, 0, 0};
    ResizeBacking(*w, rect.right - rect.left, rect.bottom - rect.top);
    w->rect = rect;
    w->visible = (style & WS_VISIBLE) != 0;
    w->topmost = role == Role::MenuBar || role == Role::Popup;
    w->owner = s.windows.Find(HandleValue(owner)) != nullptr ? HandleValue(owner) : 0;
    w->hasUpdate = true;
    w->update = RECT{0, 0, w->Width(), w->Height()};
    w->erase = true;
    std::uintptr_t handle = s.windows.Add(std::move(w));
    if (handle == 0) {
        return nullptr;
    }
    s.zorder.push_back(handle);
    RaiseWindow(handle);
    return AsHwnd(handle);
}

void RaiseWindow(std::uintptr_t handle) {
    System& s = Sys();
    Window* w = s.windows.Find(handle);
    if (w == nullptr) {
        return;
    }
    s.zorder.erase(std::remove(s.zorder.begin(), s.zorder.end(), handle), s.zorder.end());
    // Top of its band: the menu bar and popups stay above every other window.
    auto pos = s.zorder.end();
    if (!w->topmost) {
        pos = std::find_if(s.zorder.begin(), s.zorder.end(), [&](std::uintptr_t h) {
            const Window* o = s.windows.Find(h);
            return o != nullptr && o->topmost;
        });
    }
    s.zorder.insert(pos, handle);
    MarkWindowDirty(*w);
    RefreshTopBar();
}

std::uintptr_t ActiveWindow() {
    System& s = Sys();
    if (!s.modal.empty() && s.windows.Find(s.modal.back()) != nullptr) {
        return s.modal.back();
    }
    for (auto it = s.zorder.rbegin(); it != s.zorder.rend(); ++it) {
        const Window* w = s.windows.Find(*it);
        if (w != nullptr && w->visible && (w->role == Role::App || w->role == Role::Dialog)) {
            return *it;
        }
    }
    return s.main;
}

} // namespace vantrel::win

namespace vantrel {

void SetHost(Host* host) {
    win::currentHost = host;
    if (host != nullptr) {
        if (std::string desktop = host->DesktopName(); !desktop.empty()) {
            SetDesktopName(desktop);
        }
    }
}

Host* CurrentHost() {
    return win::currentHost;
}

std::size_t LiveWindows() {
    return win::Sys().windows.Live();
}

HWND MainWindow() {
    win::System& s = win::Sys();
    return s.windows.Find(s.main) != nullptr ? win::AsHwnd(s.main) : nullptr;
}

void ResetWindowSystem() {
    win::System& s = win::Sys();
    // Every window goes first, with what it holds outside the record (its contexts, its place
    // in the single-instance rendezvous).
    std::vector<std::uintptr_t> all;
    s.windows.ForEach([&](std::uintptr_t h, const win::Window&) { all.push_back(h); });
    for (std::uintptr_t h : all) {
        win::DropWindowDcs(h);
        win::WithdrawWindow(win::AsHwnd(h));
        s.windows.Remove(h);
    }
    win::ForgetFoundNames();
    // Then every field goes back to its first value at once, so none can be missed; the window
    // table alone carries over, so that a handle from before the reset stays refused.
    HandleTable<win::Window> windows = std::move(s.windows);
    s = win::System();
    s.windows = std::move(windows);
    win::ClearInput();
}

} // namespace vantrel

using namespace vantrel;
using namespace vantrel::win;

extern "C" {

ATOM WINAPI RegisterClassW(const WNDCLASSW* wc) {
    System& s = Sys();
    if (wc == nullptr || wc->lpfnWndProc == nullptr || wc->lpszClassName == nullptr ||
        IS_INTRESOURCE(wc->lpszClassName) || wc->lpszClassName[0] == 0 ||
        FindClass(wc->lpszClassName) != nullptr || s.classes.size() >= 0x3FFF) {
        return 0;
    }
    WindowClass c;
    // As on the system, a class name is at most 256 characters; a longer one is refused rather
    // than kept cut short, where no later call naming it in full would find it.
    c.name = FromWide(wc->lpszClassName, 257);
    if (c.name.size() > 256) {
        return 0;
    }
    c.proc = wc->lpfnWndProc;
    c.background = wc->hbrBackground;
    c.style = wc->style;
    c.instance = wc->hInstance;
    c.icon = wc->hIcon;
    s.classes.push_back(c);
    return static_cast<ATOM>(kFirstAtom + s.classes.size() - 1);
}

HWND WINAPI CreateWindowExW(DWORD, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle, int X,
                            int Y, int nWidth, int nHeight, HWND hWndParent, HMENU, HINSTANCE,
                            LPVOID) {
    System& s = Sys();
    const WindowClass* c = FindClass(lpClassName);
    if (c == nullptr) {
        return nullptr;
    }
    // Windows made with the default place get the area below the top bar.
    RECT r;
    if (X == CW_USEDEFAULT) {
        r.left = 0;
        r.top = kTopBarHeight;
    } else {
        r.left = ClampPlace(X);
        r.top = ClampPlace(Y);
    }
    int width = nWidth == CW_USEDEFAULT ? kScreenWidth : ClampSide(nWidth);
    int height = nWidth == CW_USEDEFAULT ? kScreenHeight - kTopBarHeight : ClampSide(nHeight);
    r.right = r.left + width;
    r.bottom = r.top + height;
    WindowClass cls = *c; // the class table may grow while WM_CREATE runs
    HWND hwnd = MakeWindow(Role::App, cls.name, FromWide(lpWindowName, 1024), dwStyle, r,
                           hWndParent, cls.proc, cls.background);
    Window* w = FindWindowRecord(hwnd);
    if (w == nullptr) {
        return nullptr;
    }
    w->classStyle = cls.style;
    w->icon = cls.icon;
    w->instance = cls.instance;
    if (s.main == 0) {
        s.main = HandleValue(hwnd);
        AnnounceMain(*w);
    }
    if (SendTo(hwnd, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (FindWindowRecord(hwnd) == nullptr) {
        return nullptr;
    }
    if (s.main == HandleValue(hwnd)) {
        PublishWindow(hwnd, cls.name, FindWindowRecord(hwnd)->title);
    }
    return hwnd;
}

HWND WINAPI FindWindowW(LPCWSTR lpClassName, LPCWSTR lpWindowName) {
    System& s = Sys();
    // Classes are looked up here by name only; an atom is no pointer to read.
    if (lpClassName != nullptr && IS_INTRESOURCE(lpClassName)) {
        return nullptr;
    }
    std::u16string cls = FromWide(lpClassName, 256);
    std::u16string title = FromWide(lpWindowName, 1024);
    std::uintptr_t found = 0;
    for (std::uintptr_t h : s.zorder) {
        const Window* w = s.windows.Find(h);
        if (w == nullptr || w->destroying) {
            continue;
        }
        if ((lpClassName == nullptr || SameName(w->className, cls)) &&
            (lpWindowName == nullptr || w->title == title)) {
            found = h;
        }
    }
    if (found != 0) {
        return AsHwnd(found);
    }
    if (lpClassName == nullptr || lpWindowName == nullptr) {
        return nullptr;
    }
    return FindPublishedWindow(cls, title);
}

BOOL WINAPI SetForegroundWindow(HWND hWnd) {
    // Callers may set bit 0 to ask for the window's owned windows to come along; all do here.
    std::uintptr_t v = HandleValue(hWnd) & ~static_cast<std::uintptr_t>(1);
    if (Sys().windows.Find(v) != nullptr) {
        RaiseWindow(v);
        // Owned windows (a dialog, the menu bar) stay above their owner.
        std::vector<std::uintptr_t> owned;
        for (std::uintptr_t h : Sys().zorder) {
            const Window* o = Sys().windows.Find(h);
            if (o != nullptr && o->owner == v) {
                owned.push_back(h);
            }
        }
        for (std::uintptr_t h : owned) {
            RaiseWindow(h);
        }
        return TRUE;
    }
    return BringPublishedToFront(AsHwnd(v)) ? TRUE : FALSE;
}

BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect) {
    Window* w = FindWindowRecord(hWnd);
    if (w == nullptr || lpRect == nullptr) {
        return FALSE;
    }
    *lpRect = w->rect;
    return TRUE;
}

BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect) {
    Window* w = FindWindowRecord(hWnd);
    if (lpRect == nullptr) {
        return FALSE;
    }
    if (w == nullptr) {
        // No window has no client area; callers that do not look at the result draw nothing.
        *lpRect = RECT{0, 0, 0, 0};
        return FALSE;
    }
    *lpRect = RECT{0, 0, w->Width(), w->Height()};
    return TRUE;
}

BOOL WINAPI ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
    Window* w = FindWindowRecord(hWnd);
    if (w == nullptr || lpPoint == nullptr) {
        return FALSE;
    }
    // The client area is the whole window; a point far outside it stays within LONG.
    auto shift = [](LONG v, LONG by) {
        long long sum = static_cast<long long>(v) + by;
        return static_cast<LONG>(std::clamp<long long>(sum, std::numeric_limits<LONG>::min(),
                                                       std::numeric_limits<LONG>::max()));
    };
    lpPoint->x = shift(lpPoint->x, w->rect.left);
    lpPoint->y = shift(lpPoint->y, w->rect.top);
    return TRUE;
}

BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint) {
    Window* w = FindWindowRecord(hWnd);
    if (w == nullptr || w->destroying) {
        return FALSE;
    }
    X = ClampPlace(X);
    Y = ClampPlace(Y);
    int width = ClampSide(nWidth);
    int height = ClampSide(nHeight);
    bool moved = X != w->rect.left || Y != w->rect.top;
    bool sized = width != w->Width() || height != w->Height();
    UncoverWatch uncovered(HandleValue(hWnd));
    MarkWindowDirty(*w);
    if (sized) {
        DropWindowDcs(HandleValue(hWnd));
        ResizeBacking(*w, width, height);
    }
    w->rect = RECT{X, Y, X + width, Y + height};
    MarkWindowDirty(*w);
    uncovered.Settle();
    bool redraw = (w->classStyle & (CS_HREDRAW | CS_VREDRAW)) != 0 && sized;
    if (bRepaint || redraw) {
        InvalidateRect(hWnd, nullptr, TRUE);
    } else if (w->hasUpdate) {
        w->update = Intersect(w->update, RECT{0, 0, width, height});
    }
    if (moved) {
        SendTo(hWnd, WM_MOVE, 0, MAKELPARAM(X, Y));
    }
    if (sized && FindWindowRecord(hWnd) != nullptr) {
        SendTo(hWnd, WM_SIZE, 0, MAKELPARAM(width, height));
    }
    return TRUE;
}

BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) {
    Window* w = FindWindowRecord(hWnd);
    if (w == nullptr || w->destroying) {
        return FALSE;
    }
    BOOL wasVisible = w->visible ? TRUE : FALSE;
    bool show = nCmdShow != SW_HIDE;
    if (show != w->visible) {
        UncoverWatch uncovered(HandleValue(hWnd));
        w->visible = show;
        MarkScreenDirty(w->rect);
        uncovered.Settle();
        if (show) {
            InvalidateRect(hWnd, nullptr, TRUE);
            RaiseWindow(HandleValue(hWnd));
        }
        RefreshTopBar();
    }
    return wasVisible;
}

BOOL WINAPI DestroyWindow(HWND hWnd) {
    System& s = Sys();
    std::uintptr_t h = HandleValue(hWnd);
    Window* w = s.windows.Find(h);
    if (w == nullptr || w->destroying) {
        return FALSE;
    }
    // What it covered is noted before it and the windows it owns go.
    UncoverWatch uncovered(h);
    w->destroying = true;
    if (w->role == Role::MenuBar) {
        ClosePopup(*w);
    }
    WithdrawWindow(hWnd);
    SendTo(hWnd, WM_DESTROY, 0, 0);
    // Windows it owns go with it, after its own WM_DESTROY (which may destroy them itself).
    std::vector<std::uintptr_t> owned;
    s.windows.ForEach([&](std::uintptr_t o, const Window& ow) {
        if (ow.owner == h) {
            owned.push_back(o);
        }
    });
    for (std::uintptr_t o : owned) {
        DestroyWindow(AsHwnd(o));
    }
    w = s.windows.Find(h);
    if (w == nullptr) {
        uncovered.Settle();
        return TRUE;
    }
    MarkWindowDirty(*w);
    DropWindowDcs(h);
    ReleaseCaptureOf(h);
    // Messages still queued for it have nobody to go to.
    s.queue.erase(std::remove_if(s.queue.begin(), s.queue.end(),
                                 [&](const MSG& m) { return HandleValue(m.hwnd) == h; }),
                  s.queue.end());
    s.zorder.erase(std::remove(s.zorder.begin(), s.zorder.end(), h), s.zorder.end());
    s.windows.Remove(h);
    if (s.main == h) {
        ChooseMain();
    }
    uncovered.Settle();
    RefreshTopBar();
    return TRUE;
}

BOOL WINAPI IsWindow(HWND hWnd) {
    return FindWindowRecord(hWnd) != nullptr ? TRUE : FALSE;
}

int WINAPI GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount) {
    Window* w = FindWindowRecord(hWnd);
    if (lpString == nullptr || nMaxCount <= 0) {
        return 0;
    }
    if (w == nullptr) {
        lpString[0] = 0;
        return 0;
    }
    int n = static_cast<int>(std::min<std::size_t>(w->title.size(), nMaxCount - 1));
    std::copy_n(w->title.begin(), n, lpString);
    lpString[n] = 0;
    return n;
}

} // extern "C"
