// screen.cpp: composing the screen from the windows' own pixels in z-order, the top bar with the
// active caption and a full-screen dialog's Done button, and handing frames to the host. Calls
// the drawing layer's target contexts and the windows.h drawing calls.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gdi/gdi_internal.h"
#include "win/input_queue.h"
#include "win/win_state.h"

namespace vantrel::win {
namespace {

constexpr std::uint32_t kDesktop = 0x00000000;
constexpr COLORREF kTopBarColour = RGB(0x2B, 0x3A, 0x55); // dark blue-grey
constexpr COLORREF kTopBarText = RGB(0xFF, 0xFF, 0xFF);
constexpr int kDoneWidth = 36;

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Visible, below the top bar, on the screen whole, in the z-order, and no visible window above
// it overlaps it. (The in-place window has given up its own pixels meanwhile.)
bool Uncovered(std::uintptr_t handle, const Window& w) {
    const System& s = Sys();
    const RECT below{0, kTopBarHeight, kScreenWidth, kScreenHeight};
    if (!w.visible || w.destroying || IsEmpty(w.rect) ||
        !SameRect(Intersect(w.rect, below), w.rect) ||
        (handle != s.inPlace &&
         w.pixels.size() != static_cast<std::size_t>(w.Width()) * w.Height())) {
        return false;
    }
    bool seen = false;
    for (std::uintptr_t h : s.zorder) {
        if (h == handle) {
            seen = true;
            continue;
        }
        const Window* other = s.windows.Find(h);
        if (seen && other != nullptr && other->visible &&
            !IsEmpty(Intersect(other->rect, w.rect))) {
            return false;
        }
    }
    return seen;
}

// The in-place window stays there only while nothing covers it and it has not moved.
void CheckInPlace() {
    System& s = Sys();
    if (s.inPlace == 0) {
        return;
    }
    const Window* w = s.windows.Find(s.inPlace);
    if (w == nullptr || !SameRect(w->rect, s.inPlaceRect) || !Uncovered(s.inPlace, *w)) {
        TakeBackInPlace();
    }
}

void ComposeWindows(const RECT& r);

void Compose(const RECT& area) {
    System& s = Sys();
    RECT r = Intersect(area, RECT{0, 0, kScreenWidth, kScreenHeight});
    if (IsEmpty(r)) {
        return;
    }
    CheckInPlace();
    const RECT p = s.inPlaceRect;
    if (s.inPlace == 0 || IsEmpty(Intersect(r, p))) {
        ComposeWindows(r);
        return;
    }
    // The in-place window's part of the screen is already its picture: only what lies round it
    // is composed.
    const LONG midTop = std::max(r.top, p.top);
    const LONG midBottom = std::min(r.bottom, p.bottom);
    const RECT around[] = {
        RECT{r.left, r.top, r.right, p.top}, RECT{r.left, p.bottom, r.right, r.bottom},
        RECT{r.left, midTop, p.left, midBottom}, RECT{p.right, midTop, r.right, midBottom}};
    for (const RECT& part : around) {
        RECT cut = Intersect(part, r);
        if (!IsEmpty(cut)) {
            ComposeWindows(cut);
        }
    }
}

void ComposeWindows(const RECT& r) {
    System& s = Sys();
    gdi::ForgetCopies(); // the screen is written here, not through a context
    // The desktop shows only where no window covers the area whole (every window is opaque).
    bool covered = false;
    for (std::uintptr_t h : s.zorder) {
        const Window* w = s.windows.Find(h);
        covered = covered ||
                  (w != nullptr && w->visible && !w->pixels.empty() && w->rect.left <= r.left &&
                   w->rect.top <= r.top && w->rect.right >= r.right && w->rect.bottom >= r.bottom);
    }
    for (int y = r.top; y < r.bottom && !covered; ++y) {
        std::fill_n(s.screen.begin() + static_cast<std::ptrdiff_t>(y) * kScreenWidth + r.left,
                    r.right - r.left, kDesktop);
    }
    for (std::uintptr_t h : s.zorder) {
        const Window* w = s.windows.Find(h);
        if (w == nullptr || !w->visible || w->pixels.empty()) {
            continue;
        }
        RECT part = Intersect(r, w->rect);
        if (IsEmpty(part)) {
            continue;
        }
        int width = w->Width();
        if (width == kScreenWidth && part.left == 0 && part.right == kScreenWidth) {
            // Whole rows of a screen-wide window: one copy.
            std::copy_n(w->pixels.data() +
                            static_cast<std::ptrdiff_t>(part.top - w->rect.top) * width,
                        static_cast<std::ptrdiff_t>(part.bottom - part.top) * kScreenWidth,
                        s.screen.begin() + static_cast<std::ptrdiff_t>(part.top) * kScreenWidth);
            continue;
        }
        for (int y = part.top; y < part.bottom; ++y) {
            const std::uint32_t* src = w->pixels.data() +
                                       static_cast<std::ptrdiff_t>(y - w->rect.top) * width +
                                       (part.left - w->rect.left);
            std::copy_n(src, part.right - part.left,
                        s.screen.begin() + static_cast<std::ptrdiff_t>(y) * kScreenWidth +
                            part.left);
        }
    }
    // The top bar lies over everything.
    RECT bar = Intersect(r, RECT{0, 0, kScreenWidth, kTopBarHeight});
    for (int y = bar.top; y < bar.bottom; ++y) {
        std::copy_n(s.topBar.begin() + static_cast<std::ptrdiff_t>(y) * kScreenWidth + bar.left,
                    bar.right - bar.left,
                    s.screen.begin() + static_cast<std::ptrdiff_t>(y) * kScreenWidth + bar.left);
    }
}

void DrawTopBar(const std::u16string& caption, bool done, bool pressed) {
    System& s = Sys();
    HDC dc = gdi::CreateTargetDC(s.topBar.data(), kScreenWidth, kTopBarHeight, POINT{0, 0},
                                 RECT{0, 0, kScreenWidth, kTopBarHeight});
    if (dc == nullptr) {
        return;
    }
    HBRUSH back = CreateSolidBrush(kTopBarColour);
    RECT all{0, 0, kScreenWidth, kTopBarHeight};
    FillRect(dc, &all, back);
    DeleteObject(back);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kTopBarText);
    RECT text{6, 0, done ? kScreenWidth - kDoneWidth - 6 : kScreenWidth - 6, kTopBarHeight};
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (done) {
        RECT button = DoneButtonRect();
        HBRUSH frame = CreateSolidBrush(pressed ? kTopBarText : RGB(0x4A, 0x5E, 0x84));
        FillRect(dc, &button, frame);
        DeleteObject(frame);
        SetTextColor(dc, pressed ? kTopBarColour : kTopBarText);
        DrawTextW(dc, u"OK", 2, &button, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    gdi::TakeDirtyRect(dc);
    gdi::DeleteTargetDC(dc);
}

} // namespace

void MarkScreenDirty(const RECT& screenRect) {
    System& s = Sys();
    RECT r = Intersect(screenRect, RECT{0, 0, kScreenWidth, kScreenHeight});
    s.composeDirty = Union(s.composeDirty, r);
    s.presentDirty = Union(s.presentDirty, r);
}

void MarkWindowDirty(const Window& w) {
    if (w.visible) {
        MarkScreenDirty(w.rect);
    }
}

void ComposePending() {
    System& s = Sys();
    if (!s.topBarDrawn) {
        RefreshTopBar();
    }
    Compose(s.composeDirty);
    s.composeDirty = RECT{0, 0, 0, 0};
}

// The part of `r` that differs from the screen last presented, which it then matches. The game
// copies its whole picture every frame; only what really changed goes on to the host, so a
// frame's upload (and with it when the frame appears) stays small.
RECT ChangedSinceShown(RECT r) {
    System& s = Sys();
    if (!s.shownWhole) {
        s.shownWhole = true;
        s.shown = s.screen;
        return RECT{0, 0, kScreenWidth, kScreenHeight};
    }
    RECT changed{0, 0, 0, 0};
    for (int y = r.top; y < r.bottom; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * kScreenWidth;
        const std::uint32_t* now = s.screen.data() + row;
        std::uint32_t* kept = s.shown.data() + row;
        int l = r.left;
        int right = r.right;
        // Most rows of a frame are as they were: a whole-row comparison settles those quickly.
        if (l >= right || std::memcmp(kept + l, now + l,
                                      static_cast<std::size_t>(right - l) * sizeof(*now)) == 0) {
            continue;
        }
        while (l < right && kept[l] == now[l]) {
            ++l;
        }
        while (right > l && kept[right - 1] == now[right - 1]) {
            --right;
        }
        if (l == right) {
            continue;
        }
        std::copy(now + l, now + right, kept + l);
        changed = Union(changed, RECT{l, y, right, y + 1});
    }
    return changed;
}

void PresentPending() {
    System& s = Sys();
    if (IsEmpty(s.presentDirty) && !s.presentWanted) {
        return;
    }
    ComposePending();
    RECT r = s.presentDirty;
    s.presentDirty = RECT{0, 0, 0, 0};
    s.presentWanted = false;
    ++s.frames;
    // The frame before stays up for its period; input that comes meanwhile waits its turn (an
    // animation plays inside a handler). The host is asked even when nothing is held: a wait is
    // where it keeps its window alive and where a page gives the browser its turn.
    Host& host = TheHost();
    const double period = host.FramePeriodMs();
    const double at = s.pacer.ShowAt(period, host.NowMs());
    HostEvent event;
    while (host.WaitInput(event, at)) {
        QueueInput(event);
    }
    if (host.ShowsPixels()) {
        host.Present(s.screen.data(), kScreenWidth, ChangedSinceShown(r));
    } else {
        s.shownWhole = false; // a host that shows nothing is handed no frames to narrow against
    }
    if (period > 0) {
        s.pacer.Shown(period, std::max(at, static_cast<double>(host.NowMs())));
    }
}

RECT DoneButtonRect() {
    return RECT{kScreenWidth - kDoneWidth - 4, 3, kScreenWidth - 4, kTopBarHeight - 3};
}

void RefreshTopBar() {
    System& s = Sys();
    std::u16string caption;
    bool done = false;
    if (const Window* w = s.windows.Find(ActiveWindow())) {
        caption = w->title;
        done = w->role == Role::Dialog && w->doneButton;
    }
    bool pressed = done && s.capture == CaptureKind::DoneButton;
    if (s.topBarDrawn && caption == s.topBarCaption && done == s.topBarDone &&
        pressed == s.topBarDonePressed) {
        return;
    }
    s.topBarDrawn = true;
    s.topBarCaption = caption;
    s.topBarDone = done;
    s.topBarDonePressed = pressed;
    DrawTopBar(caption, done, pressed);
    MarkScreenDirty(RECT{0, 0, kScreenWidth, kTopBarHeight});
}

bool PlaceInScreen(std::uintptr_t handle, Window& w) {
    System& s = Sys();
    if (s.inPlace == handle) {
        CheckInPlace();
        return s.inPlace == handle;
    }
    if (!Uncovered(handle, w)) {
        return false;
    }
    for (const auto& [dc, issued] : s.dcs) {
        if (issued.window == handle) {
            return false; // a context still draws on its own pixels
        }
    }
    TakeBackInPlace();
    ComposePending(); // the screen shows the window's own pixels from here on
    gdi::ForgetCopies();
    s.inPlace = handle;
    s.inPlaceRect = w.rect;
    std::vector<std::uint32_t>().swap(
        w.pixels); // its pixels live on the screen until it is covered
    return true;
}

std::uint32_t* ScreenPixelsOf(const Window& w) {
    return Sys().screen.data() + static_cast<std::ptrdiff_t>(w.rect.top) * kScreenWidth +
           w.rect.left;
}

void TakeBackInPlace() {
    System& s = Sys();
    const std::uintptr_t handle = s.inPlace;
    const RECT p = s.inPlaceRect;
    s.inPlace = 0;
    s.inPlaceRect = RECT{0, 0, 0, 0};
    gdi::ForgetCopies();
    Window* w = handle != 0 ? s.windows.Find(handle) : nullptr;
    const int width = p.right - p.left;
    const int height = p.bottom - p.top;
    if (w == nullptr) {
        return; // gone: nothing of it to keep
    }
    w->pixels.assign(static_cast<std::size_t>(width) * height, 0);
    for (int y = 0; y < height; ++y) {
        std::copy_n(s.screen.begin() + static_cast<std::ptrdiff_t>(p.top + y) * kScreenWidth +
                        p.left,
                    width, w->pixels.begin() + static_cast<std::ptrdiff_t>(y) * width);
    }
    for (const auto& [dc, issued] : s.dcs) {
        if (issued.window == handle) {
            gdi::RetargetDC(MakeHandle<HDC>(dc), w->pixels.data(), width, height);
        }
    }
}

HDC OpenBackingDc(Window& w) {
    if (Sys().inPlace != 0 && Sys().windows.Find(Sys().inPlace) == &w) {
        TakeBackInPlace(); // this context draws on the window's own pixels
    }
    return gdi::CreateTargetDC(w.pixels.data(), w.Width(), w.Height(), POINT{0, 0},
                               RECT{0, 0, w.Width(), w.Height()});
}

bool CloseBackingDc(Window& w, HDC dc) {
    if (dc == nullptr) {
        return false;
    }
    bool drew = false;
    RECT d = gdi::TakeDirtyRect(dc, &drew);
    gdi::DeleteTargetDC(dc);
    if (!drew) {
        return false;
    }
    if (IsEmpty(d)) {
        // A frame that changed no pixel is still a frame: the host shows it (and paces it) with
        // nothing to update.
        Sys().presentWanted = Sys().presentWanted || w.visible;
        return true;
    }
    if (w.visible) {
        MarkScreenDirty(RECT{d.left + w.rect.left, d.top + w.rect.top, d.right + w.rect.left,
                             d.bottom + w.rect.top});
    }
    return true;
}

void DropWindowDcs(std::uintptr_t window) {
    System& s = Sys();
    for (auto it = s.dcs.begin(); it != s.dcs.end();) {
        if (it->second.window == window) {
            gdi::DeleteTargetDC(MakeHandle<HDC>(it->first));
            it = s.dcs.erase(it);
        } else {
            ++it;
        }
    }
}

void DefaultFontUnits(int& averageWidth, int& lineHeight) {
    static int width = 0;
    static int height = 0;
    if (width == 0) {
        std::vector<std::uint32_t> scratch(16 * 16, 0);
        HDC dc = gdi::CreateTargetDC(scratch.data(), 16, 16, POINT{0, 0}, RECT{0, 0, 16, 16});
        RECT r{0, 0, 0, 0};
        const char16_t* sample = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        if (dc != nullptr) {
            DrawTextW(dc, sample, 52, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
            gdi::DeleteTargetDC(dc);
        }
        // The system's rounding of the average width of the alphabet.
        width = (r.right - r.left) > 0 ? ((r.right - r.left) / 26 + 1) / 2 : 6;
        height = (r.bottom - r.top) > 0 ? (r.bottom - r.top) : 13;
    }
    averageWidth = width;
    lineHeight = height;
}

} // namespace vantrel::win

namespace vantrel {

POINT DoneButtonPoint() {
    RECT r = win::DoneButtonRect();
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void ReadScreen(std::vector<std::uint32_t>& pixels) {
    win::ComposePending();
    pixels = win::Sys().screen;
}

} // namespace vantrel
