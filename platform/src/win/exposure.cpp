// exposure.cpp: what a window uncovers when it is destroyed, hidden, moved or made smaller. Every
// other window is told to repaint the part of it that has come into view, its background erased
// first, as a system without a compositor must: the pixels each window keeps make the screen
// right at once, but a window whose picture follows from its state (a selection drawn only
// between repaints) still has to draw it again. Calls the window table and InvalidateRect.
#include <windows.h>

#include <algorithm>

#include "win/win_state.h"

namespace vantrel::win {
namespace {

// `from` less `cut`, as disjoint rectangles (at most four more for each one cut).
void Subtract(std::vector<RECT>& from, const RECT& cut) {
    std::vector<RECT> out;
    for (const RECT& r : from) {
        RECT in = Intersect(r, cut);
        if (IsEmpty(in)) {
            out.push_back(r);
            continue;
        }
        // The bands above and below the cut, then the parts left and right of it.
        if (r.top < in.top) {
            out.push_back(RECT{r.left, r.top, r.right, in.top});
        }
        if (in.bottom < r.bottom) {
            out.push_back(RECT{r.left, in.bottom, r.right, r.bottom});
        }
        if (r.left < in.left) {
            out.push_back(RECT{r.left, in.top, in.left, in.bottom});
        }
        if (in.right < r.right) {
            out.push_back(RECT{in.right, in.top, r.right, in.bottom});
        }
    }
    from.swap(out);
}

bool Shows(const Window* w) {
    return w != nullptr && w->visible && !w->destroying;
}

} // namespace

std::vector<RECT> VisibleArea(std::uintptr_t handle) {
    System& s = Sys();
    const Window* w = s.windows.Find(handle);
    auto at = std::find(s.zorder.begin(), s.zorder.end(), handle);
    if (!Shows(w) || at == s.zorder.end()) {
        return {};
    }
    // The screen below the top bar, which lies over every window.
    std::vector<RECT> area{Intersect(w->rect, RECT{0, kTopBarHeight, kScreenWidth, kScreenHeight})};
    if (IsEmpty(area.front())) {
        return {};
    }
    for (auto above = at + 1; above != s.zorder.end() && !area.empty(); ++above) {
        const Window* o = s.windows.Find(*above);
        if (Shows(o)) {
            Subtract(area, o->rect);
        }
    }
    return area;
}

UncoverWatch::UncoverWatch(std::uintptr_t changing) {
    for (std::uintptr_t h : Sys().zorder) {
        if (h != changing) {
            before_.emplace_back(h, VisibleArea(h));
        }
    }
}

void UncoverWatch::Settle() {
    System& s = Sys();
    for (const auto& [handle, before] : before_) {
        std::vector<RECT> gained = VisibleArea(handle);
        for (const RECT& r : before) {
            Subtract(gained, r);
        }
        const Window* w = s.windows.Find(handle);
        if (gained.empty() || w == nullptr) {
            continue;
        }
        // The update area is one rectangle: the bounds of what came into view, in client pixels.
        RECT bounds{0, 0, 0, 0};
        for (const RECT& r : gained) {
            bounds = Union(bounds, r);
        }
        RECT client{bounds.left - w->rect.left, bounds.top - w->rect.top,
                    bounds.right - w->rect.left, bounds.bottom - w->rect.top};
        InvalidateRect(AsHwnd(handle), &client, TRUE);
    }
    before_.clear();
}

} // namespace vantrel::win
