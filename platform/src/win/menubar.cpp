// menubar.cpp: the shell's menu bar (SHCreateMenuBar) across the bottom of the screen, its
// buttons and the popup a drop-down button opens above it, by the pen or by the keys (F10, the
// arrows, Return, Escape). Reads the menu bar description and
// the menu through the resource reader; draws with the windows.h drawing calls.
#include <windows.h>
#include <aygshell.h>

#include <algorithm>
#include <span>

#include <vantrel/basics.h>

#include "res/res_internal.h"
#include "win/win_state.h"
#include "win/word_reader.h"

namespace vantrel::win {
namespace {

constexpr COLORREF kBarColour = RGB(0xD6, 0xD3, 0xCE); // light grey
constexpr COLORREF kBarEdge = RGB(0x80, 0x80, 0x80);
constexpr COLORREF kPressedColour = RGB(0x2B, 0x3A, 0x55);
constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr int kItemHeight = 22;
constexpr int kSeparatorHeight = 8;
constexpr int kMaxButtons = 8;
constexpr int kMaxMenuDepth = 8;

struct MenuNode {
    MenuItem item;
    bool popup = false;
    std::vector<MenuNode> children;
};

// The platform's standard menu template: a two-word header, then items, each a flags word, a
// command word (not for popups) and zero-terminated UTF-16 text; MF_END closes each level.
class MenuReader {
  public:
    explicit MenuReader(std::span<const std::uint8_t> bytes) : r_(bytes, 256) {}

    bool Read(std::vector<MenuNode>& top) {
        WORD version = 0;
        WORD headerSize = 0;
        if (!r_.Word(version) || !r_.Word(headerSize) || version != 0 || !r_.Skip(headerSize)) {
            return false;
        }
        return Items(top, 0);
    }

  private:
    bool Items(std::vector<MenuNode>& out, int depth) {
        if (depth > kMaxMenuDepth) {
            return false;
        }
        for (int count = 0; count < 256; ++count) {
            MenuNode node;
            WORD flags = 0;
            if (!r_.Word(flags)) {
                return false;
            }
            node.item.flags = flags;
            node.popup = (flags & MF_POPUP) != 0;
            if (!node.popup && !r_.Word(node.item.id)) {
                return false;
            }
            if (!r_.Text(node.item.text)) {
                return false;
            }
            node.item.separator = !node.popup && ((flags & MF_SEPARATOR) != 0 ||
                                                  (node.item.id == 0 && node.item.text.empty()));
            if (node.popup && !Items(node.children, depth + 1)) {
                return false;
            }
            out.push_back(std::move(node));
            if ((flags & MF_END) != 0) {
                return true;
            }
        }
        return false;
    }

    WordReader r_;
};

WORD WordAt(std::span<const std::uint8_t> b, std::size_t index) {
    return ReadLe16(b.data() + index * 2);
}

int TextWidth(const std::u16string& text) {
    Window probe;
    probe.rect = RECT{0, 0, 2, 2};
    probe.pixels.assign(4, 0);
    HDC dc = OpenBackingDc(probe);
    RECT r{0, 0, 0, 0};
    if (dc != nullptr) {
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
                  DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        CloseBackingDc(probe, dc);
    }
    int w = r.right - r.left;
    if (w > 0) {
        return w;
    }
    // Only a text that measured nothing (no font) needs the system's average width.
    int avg = 0;
    int line = 0;
    DefaultFontUnits(avg, line);
    return static_cast<int>(text.size()) * avg;
}

void Fill(HDC dc, RECT r, COLORREF colour) {
    HBRUSH b = CreateSolidBrush(colour);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

void DrawBar(Window& bar) {
    HDC dc = OpenBackingDc(bar);
    if (dc == nullptr) {
        return;
    }
    Fill(dc, RECT{0, 0, bar.Width(), bar.Height()}, kBarColour);
    Fill(dc, RECT{0, 0, bar.Width(), 1}, kBarEdge);
    SetBkMode(dc, TRANSPARENT);
    for (int i = 0; i < static_cast<int>(bar.buttons.size()); ++i) {
        MenuButton& b = bar.buttons[static_cast<std::size_t>(i)];
        bool down = i == bar.pressedButton;
        if (down) {
            Fill(dc, RECT{b.rect.left, b.rect.top + 1, b.rect.right, b.rect.bottom},
                 kPressedColour);
        }
        SetTextColor(dc, down ? kWhite : kBlack);
        RECT text = b.rect;
        DrawTextW(dc, b.text.c_str(), static_cast<int>(b.text.size()), &text,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    CloseBackingDc(bar, dc);
}

int ItemTop(const Window& popup, int index) {
    int y = 1;
    for (int i = 0; i < index; ++i) {
        y += popup.popupItems[static_cast<std::size_t>(i)].separator ? kSeparatorHeight
                                                                     : kItemHeight;
    }
    return y;
}

int ItemAt(const Window& popup, int x, int y) {
    if (x < 0 || x >= popup.Width()) {
        return -1;
    }
    for (int i = 0; i < static_cast<int>(popup.popupItems.size()); ++i) {
        const MenuItem& item = popup.popupItems[static_cast<std::size_t>(i)];
        int top = ItemTop(popup, i);
        int bottom = top + (item.separator ? kSeparatorHeight : kItemHeight);
        if (y >= top && y < bottom) {
            return item.separator ? -1 : i;
        }
    }
    return -1;
}

void DrawPopup(Window& popup) {
    HDC dc = OpenBackingDc(popup);
    if (dc == nullptr) {
        return;
    }
    int w = popup.Width();
    int h = popup.Height();
    Fill(dc, RECT{0, 0, w, h}, kBlack);
    Fill(dc, RECT{1, 1, w - 1, h - 1}, kWhite);
    SetBkMode(dc, TRANSPARENT);
    for (int i = 0; i < static_cast<int>(popup.popupItems.size()); ++i) {
        const MenuItem& item = popup.popupItems[static_cast<std::size_t>(i)];
        int top = ItemTop(popup, i);
        if (item.separator) {
            Fill(dc, RECT{4, top + kSeparatorHeight / 2, w - 4, top + kSeparatorHeight / 2 + 1},
                 kBarEdge);
            continue;
        }
        RECT row{1, top, w - 1, top + kItemHeight};
        bool lit = i == popup.highlighted;
        if (lit) {
            Fill(dc, row, kPressedColour);
        }
        bool grayed = (item.flags & MF_GRAYED) != 0;
        SetTextColor(dc, lit ? kWhite : (grayed ? kBarEdge : kBlack));
        RECT text{row.left + 10, row.top, row.right - 4, row.bottom};
        DrawTextW(dc, item.text.c_str(), static_cast<int>(item.text.size()), &text,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    CloseBackingDc(popup, dc);
}

bool Pickable(const MenuItem& item) {
    return !item.separator && (item.flags & MF_GRAYED) == 0;
}

// Closes the popup, then hands its item's command to the bar's parent.
void PickItem(HWND popupHandle, Window& popup, int index) {
    WORD id = popup.popupItems[static_cast<std::size_t>(index)].id;
    Window* bar = FindWindowRecord(AsHwnd(popup.owner));
    std::uintptr_t parent = bar != nullptr ? bar->menuParent : 0;
    DismissPopup(HandleValue(popupHandle));
    if (FindWindowRecord(AsHwnd(parent)) != nullptr) {
        Post(AsHwnd(parent), WM_COMMAND, MAKEWPARAM(id, 0), 0);
    }
}

// The next item from `from` in `step`'s direction, round the ends, separators passed over
// (as a system menu's arrows go); -1 when there is none.
int NextItem(const Window& popup, int from, int step) {
    const int count = static_cast<int>(popup.popupItems.size());
    int i = from;
    for (int tried = 0; tried < count; ++tried) {
        i = i < 0 ? (step > 0 ? 0 : count - 1) : (i + step + count) % count;
        if (!popup.popupItems[static_cast<std::size_t>(i)].separator) {
            return i;
        }
    }
    return -1;
}

void OpenPopupFor(HWND barHandle, Window& bar, int index) {
    const MenuButton& b = bar.buttons[static_cast<std::size_t>(index)];
    int width = 80;
    int height = 2;
    for (const MenuItem& item : b.items) {
        width = std::max(width, TextWidth(item.text) + 24);
        height += item.separator ? kSeparatorHeight : kItemHeight;
    }
    width = std::min(width, kScreenWidth);
    height = std::clamp(height, 0, std::max(0, static_cast<int>(bar.rect.top)));
    int left = std::clamp(static_cast<int>(bar.rect.left + b.rect.left), 0, kScreenWidth - width);
    RECT r{left, bar.rect.top - height, left + width, bar.rect.top};
    HWND popup =
        MakeWindow(Role::Popup, u"", u"", WS_POPUP | WS_VISIBLE, r, barHandle, PopupProc, nullptr);
    Window* p = FindWindowRecord(popup);
    if (p == nullptr) {
        return;
    }
    p->hasUpdate = false;
    p->popupItems = b.items;
    bar.popup = HandleValue(popup);
    DrawPopup(*p);
}

int ButtonAt(const Window& bar, int x, int y) {
    for (int i = 0; i < static_cast<int>(bar.buttons.size()); ++i) {
        const RECT& r = bar.buttons[static_cast<std::size_t>(i)].rect;
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
            return i;
        }
    }
    return -1;
}

int SignedX(LPARAM l) {
    return static_cast<short>(LOWORD(l));
}
int SignedY(LPARAM l) {
    return static_cast<short>(HIWORD(l));
}

} // namespace

void ClosePopup(Window& bar) {
    std::uintptr_t popup = bar.popup;
    bar.popup = 0;
    bar.pressedButton = -1;
    if (popup != 0) {
        DestroyWindow(AsHwnd(popup));
    }
    DrawBar(bar);
}

void DismissPopup(std::uintptr_t popup) {
    const Window* p = Sys().windows.Find(popup);
    if (Window* bar = p != nullptr ? Sys().windows.Find(p->owner) : nullptr) {
        ClosePopup(*bar);
    } else {
        DestroyWindow(AsHwnd(popup));
    }
}

std::uintptr_t OpenPopup() {
    std::uintptr_t found = 0;
    Sys().windows.ForEach([&](std::uintptr_t h, const Window& w) {
        if (w.role == Role::Popup && !w.destroying) {
            found = h;
        }
    });
    return found;
}

bool OpenMenuByKey(std::uintptr_t parent) {
    std::uintptr_t found = 0;
    Sys().windows.ForEach([&](std::uintptr_t h, const Window& w) {
        if (found == 0 && w.role == Role::MenuBar && w.visible && !w.destroying &&
            w.menuParent == parent) {
            found = h;
        }
    });
    Window* bar = Sys().windows.Find(found);
    if (bar == nullptr || bar->popup != 0) {
        return false;
    }
    for (int i = 0; i < static_cast<int>(bar->buttons.size()); ++i) {
        if ((bar->buttons[static_cast<std::size_t>(i)].style & TBSTYLE_DROPDOWN) == 0) {
            continue;
        }
        // As a tap on the button would, then its first item lit.
        const RECT& r = bar->buttons[static_cast<std::size_t>(i)].rect;
        SendTo(AsHwnd(found), WM_LBUTTONDOWN, MK_LBUTTON,
               MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        bar = Sys().windows.Find(found);
        if (Window* popup = bar != nullptr ? Sys().windows.Find(bar->popup) : nullptr) {
            popup->highlighted = NextItem(*popup, -1, 1);
            DrawPopup(*popup);
        }
        return true;
    }
    return false;
}

void PopupKey(std::uintptr_t popupHandle, unsigned virtualKey) {
    Window* popup = Sys().windows.Find(popupHandle);
    if (popup == nullptr) {
        return;
    }
    switch (virtualKey) {
    case VK_UP:
    case VK_DOWN:
        if (int i = NextItem(*popup, popup->highlighted, virtualKey == VK_UP ? -1 : 1);
            i != popup->highlighted) {
            popup->highlighted = i;
            DrawPopup(*popup);
        }
        return;
    case VK_RETURN:
        // A grayed item is lit but not picked, and the menu stays.
        if (int i = popup->highlighted; i >= 0 && i < static_cast<int>(popup->popupItems.size()) &&
                                        Pickable(popup->popupItems[static_cast<std::size_t>(i)])) {
            PickItem(AsHwnd(popupHandle), *popup, i);
        }
        return;
    case VK_ESCAPE:
    case VK_F10:
        DismissPopup(popupHandle);
        return;
    default:
        return;
    }
}

LRESULT CALLBACK MenuBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* bar = FindWindowRecord(hwnd);
    if (bar == nullptr) {
        return 0;
    }
    switch (msg) {
    case WM_LBUTTONDOWN: {
        int i = ButtonAt(*bar, SignedX(lParam), SignedY(lParam));
        bool wasOpen = bar->popup != 0 && Sys().windows.Find(bar->popup) != nullptr;
        int wasPressed = bar->pressedButton;
        if (wasOpen) {
            ClosePopup(*bar);
            if (i == wasPressed) {
                return 0; // a second tap on the button closes its popup
            }
        }
        bar->pressedButton = i;
        DrawBar(*bar);
        if (i >= 0 && (bar->buttons[static_cast<std::size_t>(i)].style & TBSTYLE_DROPDOWN) != 0) {
            OpenPopupFor(hwnd, *bar, i);
        }
        return 0;
    }
    case WM_LBUTTONUP: {
        int pressed = bar->pressedButton;
        if (pressed < 0 ||
            (bar->buttons[static_cast<std::size_t>(pressed)].style & TBSTYLE_DROPDOWN) != 0) {
            return 0;
        }
        bar->pressedButton = -1;
        DrawBar(*bar);
        if (ButtonAt(*bar, SignedX(lParam), SignedY(lParam)) == pressed &&
            FindWindowRecord(AsHwnd(bar->menuParent)) != nullptr) {
            Post(AsHwnd(bar->menuParent), WM_COMMAND,
                 MAKEWPARAM(bar->buttons[static_cast<std::size_t>(pressed)].command, 0), 0);
        }
        return 0;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        DrawBar(*bar);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    default:
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

LRESULT CALLBACK PopupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* popup = FindWindowRecord(hwnd);
    if (popup == nullptr) {
        return 0;
    }
    int x = SignedX(lParam);
    int y = SignedY(lParam);
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE: {
        int i = ItemAt(*popup, x, y);
        if (i != popup->highlighted) {
            popup->highlighted = i;
            DrawPopup(*popup);
        }
        return 0;
    }
    case WM_LBUTTONUP: {
        int i = ItemAt(*popup, x, y);
        bool inside = x >= 0 && y >= 0 && x < popup->Width() && y < popup->Height();
        if (i >= 0 && Pickable(popup->popupItems[static_cast<std::size_t>(i)])) {
            PickItem(hwnd, *popup, i);
        } else if (!inside) {
            DismissPopup(HandleValue(hwnd));
        } else if (popup->highlighted != -1) {
            popup->highlighted = -1;
            DrawPopup(*popup);
        }
        return 0;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        DrawPopup(*popup);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    default:
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

} // namespace vantrel::win

namespace vantrel {

namespace {

// The shown menu bar that drops a menu, or null.
win::Window* DroppingBar() {
    win::Window* found = nullptr;
    win::Sys().windows.ForEach([&](std::uintptr_t h, const win::Window& w) {
        if (found == nullptr && w.role == win::Role::MenuBar && w.visible && !w.destroying) {
            found = win::Sys().windows.Find(h);
        }
    });
    return found;
}

} // namespace

bool MenuButtonPoint(POINT& at) {
    win::Window* bar = DroppingBar();
    if (bar == nullptr) {
        return false;
    }
    for (const win::MenuButton& b : bar->buttons) {
        if ((b.style & TBSTYLE_DROPDOWN) != 0) {
            at = POINT{bar->rect.left + (b.rect.left + b.rect.right) / 2,
                       bar->rect.top + (b.rect.top + b.rect.bottom) / 2};
            return true;
        }
    }
    return false;
}

bool MenuItemPoint(std::u16string_view text, POINT& at) {
    win::Window* popup = win::Sys().windows.Find(win::OpenPopup());
    if (popup == nullptr) {
        return false;
    }
    for (int i = 0; i < static_cast<int>(popup->popupItems.size()); ++i) {
        const win::MenuItem& item = popup->popupItems[static_cast<std::size_t>(i)];
        if (!item.separator && item.text == text) {
            int top = win::ItemTop(*popup, i);
            at = POINT{popup->rect.left + popup->Width() / 2,
                       popup->rect.top + top + win::kItemHeight / 2};
            return true;
        }
    }
    return false;
}

} // namespace vantrel

using namespace vantrel;
using namespace vantrel::win;

extern "C" {

BOOL WINAPI SHCreateMenuBar(SHMENUBARINFO* pmbi) {
    if (pmbi == nullptr || FindWindowRecord(pmbi->hwndParent) == nullptr) {
        return FALSE;
    }
    // The menu bar description: the menu's id and the button count, then seven words a button.
    std::span<const std::uint8_t> desc =
        res::FindBytes(pmbi->hInstRes, 10, static_cast<WORD>(pmbi->nToolBarId));
    if (desc.size() < 4) {
        return FALSE;
    }
    WORD menuId = WordAt(desc, 0);
    WORD count = WordAt(desc, 1);
    if (count == 0 || count > kMaxButtons || desc.size() < 4 + 14u * count) {
        return FALSE;
    }
    std::vector<MenuNode> menu;
    std::span<const std::uint8_t> menuBytes = res::FindBytes(pmbi->hInstRes, 4, menuId);
    if (menuBytes.empty() || !MenuReader(menuBytes).Read(menu)) {
        return FALSE;
    }
    std::vector<MenuButton> buttons;
    int x = 0;
    for (WORD i = 0; i < count; ++i) {
        std::size_t base = 2 + 7u * i;
        MenuButton b;
        b.command = WordAt(desc, base + 1);
        b.style = WordAt(desc, base + 3);
        WORD stringId = WordAt(desc, base + 4);
        WORD popupIndex = WordAt(desc, base + 6);
        WCHAR text[64] = {0};
        if (LoadStringW(pmbi->hInstRes, stringId, text, 64) > 0) {
            b.text = text;
        }
        if ((b.style & TBSTYLE_DROPDOWN) != 0) {
            if (popupIndex >= menu.size() || !menu[popupIndex].popup) {
                return FALSE;
            }
            for (const MenuNode& n : menu[popupIndex].children) {
                b.items.push_back(n.item);
            }
            if (b.text.empty()) {
                b.text = menu[popupIndex].item.text;
            }
        }
        int width = std::max(40, TextWidth(b.text) + 20);
        b.rect = RECT{x, 0, std::min(x + width, kScreenWidth), kMenuBarHeight};
        x = b.rect.right;
        buttons.push_back(std::move(b));
    }
    RECT r{0, kScreenHeight - kMenuBarHeight, kScreenWidth, kScreenHeight};
    HWND hwnd = MakeWindow(Role::MenuBar, u"menu_worker", u"", WS_VISIBLE, r, pmbi->hwndParent,
                           MenuBarProc, nullptr);
    Window* bar = FindWindowRecord(hwnd);
    if (bar == nullptr) {
        return FALSE;
    }
    bar->hasUpdate = false;
    bar->menuParent = HandleValue(pmbi->hwndParent);
    bar->buttons = std::move(buttons);
    DrawBar(*bar);
    pmbi->hwndMB = hwnd;
    return TRUE;
}

BOOL WINAPI SHHandleWMSettingChange(HWND, WPARAM, LPARAM, SHACTIVATEINFO*) {
    return TRUE;
}

} // extern "C"
