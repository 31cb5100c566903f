// screen.cpp: composing the screen from the windows' own pixels in z-order, the top bar with the
// active caption and a full-screen dialog's Done button, and handing frames to the host. Calls
// the drawing layer's target contexts and the windows.h drawing calls.
#include <windows.h>

#include <algorithm>
#include <cmath>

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

bool SameParts(const gdi::AsideParts& a, const gdi::AsideParts& b) {
    return a.count == b.count && std::equal(a.parts, a.parts + a.count, b.parts, SameRect);
}

bool Contains(const RECT& outer, const RECT& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

RECT Moved(const RECT& r, LONG dx, LONG dy) {
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// Where a window could be drawn straight onto the screen: the parts of it that visible windows
// above it cover (client pixels; they may overlap). False when it cannot: hidden or going, not
// below the top bar whole, out of the z-order, without its backing, or covered in more parts
// than a context keeps aside.
VANTREL_COMPACT bool Placement(std::uintptr_t handle, const Window& w, gdi::AsideParts& covered) {
    const System& s = Sys();
    const RECT below{0, kTopBarHeight, kScreenWidth, kScreenHeight};
    covered = gdi::AsideParts{};
    auto at = std::find(s.zorder.begin(), s.zorder.end(), handle);
    if (!w.visible || w.destroying || IsEmpty(w.rect) || !Contains(below, w.rect) ||
        w.pixels.size() != static_cast<std::size_t>(w.Width()) * w.Height() ||
        at == s.zorder.end()) {
        return false;
    }
    for (++at; at != s.zorder.end(); ++at) {
        const Window* other = s.windows.Find(*at);
        const RECT over =
            other != nullptr && other->visible ? Intersect(other->rect, w.rect) : RECT{0, 0, 0, 0};
        if (IsEmpty(over)) {
            continue;
        }
        if (covered.count == gdi::AsideParts::kMax) {
            return false;
        }
        covered.parts[covered.count++] = Moved(over, -w.rect.left, -w.rect.top);
    }
    return true;
}

// The in-place window stays there only while it has not moved and the same parts of it are
// covered.
void CheckInPlace() {
    System& s = Sys();
    if (s.inPlace == 0) {
        return;
    }
    const Window* w = s.windows.Find(s.inPlace);
    gdi::AsideParts covered;
    if (w == nullptr || !SameRect(w->rect, s.inPlaceRect) || !Placement(s.inPlace, *w, covered) ||
        !SameParts(covered, s.inPlaceCovered)) {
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
    const RECT in = Intersect(r, p);
    if (s.inPlace == 0 || IsEmpty(in)) {
        ComposeWindows(r);
        return;
    }
    // The in-place window's part of the screen is already its picture where nothing covers it:
    // only what lies round it and the parts of it that are covered are composed.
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
    for (std::size_t i = 0; i < s.inPlaceCovered.count; ++i) {
        const RECT part = Intersect(in, Moved(s.inPlaceCovered.parts[i], p.left, p.top));
        if (!IsEmpty(part)) {
            ComposeWindows(part);
        }
    }
}

// Nothing here writes where a context's copy may have landed (the in-place window's shown part
// is never composed over, the rest of the screen is no context's), so the drawing layer's
// knowledge of its last copies stands.
void ComposeWindows(const RECT& r) {
    System& s = Sys();
    // Every window is opaque: composing starts at the topmost one that covers the area whole,
    // and the desktop shows only where none does.
    auto first = s.zorder.begin();
    bool covered = false;
    for (auto it = s.zorder.begin(); it != s.zorder.end(); ++it) {
        const Window* w = s.windows.Find(*it);
        if (w != nullptr && w->visible && !w->pixels.empty() && Contains(w->rect, r)) {
            first = it;
            covered = true;
        }
    }
    for (int y = r.top; y < r.bottom && !covered; ++y) {
        std::fill_n(s.screen.begin() + static_cast<std::ptrdiff_t>(y) * kScreenWidth + r.left,
                    r.right - r.left, kDesktop);
    }
    for (auto it = first; it != s.zorder.end(); ++it) {
        const Window* w = s.windows.Find(*it);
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
        // The drawing layer noted what was drawn, so `r` is already what changed; the screen
        // stays where it is, for the host's repairs while it waits idle.
        host.Present(s.screen.data(), kScreenWidth, r);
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

VANTREL_COMPACT bool PlaceInScreen(std::uintptr_t handle, Window& w) {
    System& s = Sys();
    if (s.inPlace == handle) {
        CheckInPlace();
        return s.inPlace == handle;
    }
    gdi::AsideParts covered;
    if (!Placement(handle, w, covered)) {
        return false;
    }
    for (const auto& [dc, issued] : s.dcs) {
        if (issued.window == handle) {
            return false; // a context still draws on its own pixels
        }
    }
    TakeBackInPlace();
    ComposePending(); // the screen shows the window's own pixels from here on where it shows
    gdi::ForgetCopies();
    s.inPlace = handle;
    s.inPlaceRect = w.rect;
    s.inPlaceCovered = covered;
    // Its own pixels hold only the covered parts from here on.
    GiveBackAllBut(w.pixels, w.Width(), covered);
    return true;
}

std::uint32_t* ScreenPixelsOf(const Window& w) {
    return Sys().screen.data() + static_cast<std::ptrdiff_t>(w.rect.top) * kScreenWidth +
           w.rect.left;
}

const gdi::AsideParts& InPlaceCovered() {
    return Sys().inPlaceCovered;
}

VANTREL_COMPACT void TakeBackInPlace() {
    System& s = Sys();
    const std::uintptr_t handle = s.inPlace;
    const RECT p = s.inPlaceRect;
    const gdi::AsideParts covered = s.inPlaceCovered;
    s.inPlaceCovered = gdi::AsideParts{};
    s.inPlace = 0;
    s.inPlaceRect = RECT{0, 0, 0, 0};
    gdi::ForgetCopies();
    Window* w = handle != 0 ? s.windows.Find(handle) : nullptr;
    const int width = p.right - p.left;
    const int height = p.bottom - p.top;
    if (w == nullptr || w->pixels.size() != static_cast<std::size_t>(width) * height) {
        return; // gone: nothing of it to keep
    }
    // The window as its contexts saw it (the screen where it showed, its covered parts aside)
    // read into its own pixels.
    HDC seen = gdi::CreateTargetDC(s.screen.data() +
                                       static_cast<std::ptrdiff_t>(p.top) * kScreenWidth + p.left,
                                   kScreenWidth, height, POINT{0, 0}, RECT{0, 0, width, height});
    HDC own = gdi::CreateTargetDC(w->pixels.data(), width, height, POINT{0, 0},
                                  RECT{0, 0, width, height});
    if (seen != nullptr && own != nullptr &&
        gdi::KeepAside(seen, w->pixels.data(), width, covered)) {
        BitBlt(own, 0, 0, width, height, seen, 0, 0, SRCCOPY);
    }
    gdi::DeleteTargetDC(seen);
    gdi::DeleteTargetDC(own);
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
