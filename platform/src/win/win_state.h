// win_state.h: the window system's records (classes, windows, z-order, queue, screen) shared by
// the files of platform/src/win. Calls handles.h and the host interface only.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <vantrel/basics.h>

#include "gdi/gdi_internal.h"
#include "handles.h"
#include "win/backing.h"
#include "win/frame_pacer.h"
#include <vantrel/host.h>
#include "vantrel/window.h"

namespace vantrel::win {

using vantrel::Intersect;
using vantrel::IsEmpty;
using vantrel::Union;

inline constexpr int kTopBarHeight = kBarHeight;
inline constexpr int kMenuBarHeight = kBarHeight;
// The area between the two bars, which full-screen dialogs fill.
inline constexpr RECT kWorkArea{0, kTopBarHeight, kScreenWidth, kScreenHeight - kMenuBarHeight};

enum class Role { App, MenuBar, Popup, Dialog };

struct WindowClass {
    std::u16string name;
    WNDPROC proc = nullptr;
    HBRUSH background = nullptr;
    UINT style = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
};

// One static control of a dialog, in client pixels.
struct DialogItem {
    DWORD style = 0;
    RECT rect{};
    WORD id = 0;
    std::u16string text;
    WORD iconId = 0; // SS_ICON: the icon resource named by the item's title ordinal
};

struct MenuItem {
    WORD id = 0;
    WORD flags = 0;
    std::u16string text;
    bool separator = false;
};

struct MenuButton {
    WORD command = 0;
    WORD style = 0;
    std::u16string text;
    std::vector<MenuItem> items; // the popup it drops up, when TBSTYLE_DROPDOWN
    RECT rect{};                 // in the bar's client pixels
};

struct Window {
    Role role = Role::App;
    WNDPROC proc = nullptr;
    HBRUSH background = nullptr;
    UINT classStyle = 0;
    HICON icon = nullptr;
    std::u16string className;
    std::u16string title;
    DWORD style = 0;
    RECT rect{}; // screen pixels; the client area is the whole window
    bool visible = false;
    bool topmost = false;
    std::uintptr_t owner = 0;
    // The window's own backing, width x height. While the window is in place on the screen
    // (System::inPlace) only its covered parts are kept here; the screen holds the rest, and the
    // pages of the rest are given back (backing.h).
    Backing pixels;
    bool hasUpdate = false;
    RECT update{}; // client pixels
    bool erase = false;
    std::uint32_t invalidations = 0; // counts InvalidateRect, so EndPaint settles only its own
    bool destroying = false;

    // Dialogs.
    DLGPROC dialogProc = nullptr;
    HINSTANCE instance = nullptr;
    bool dialogEnded = false;
    INT_PTR dialogResult = 0;
    bool doneButton = false;
    std::vector<DialogItem> items;

    // Menu bars and their popups.
    std::uintptr_t menuParent = 0; // the window that gets the commands
    std::vector<MenuButton> buttons;
    int pressedButton = -1;
    std::uintptr_t popup = 0; // the open popup of a menu bar
    std::vector<MenuItem> popupItems;
    int highlighted = -1;

    int Width() const { return rect.right - rect.left; }
    int Height() const { return rect.bottom - rect.top; }
};

// A context handed out over a window's pixels.
struct IssuedDc {
    std::uintptr_t window = 0;
    bool paint = false;
    std::uint32_t invalidationsAtBegin = 0;
};

// Who holds the pen between a down and its up.
enum class CaptureKind { None, Window, DoneButton, Swallow };

struct System {
    HandleTable<Window> windows{HandleKind::Window};
    std::vector<WindowClass> classes;
    std::vector<std::uintptr_t> zorder; // bottom to top
    std::uintptr_t main = 0;
    std::deque<MSG> queue;
    bool quitPosted = false;
    int quitCode = 0;
    bool closeFallbackPosted = false;
    std::map<std::uintptr_t, IssuedDc> dcs;
    std::vector<std::uintptr_t> modal; // open modal dialogs, innermost last

    std::vector<std::uint32_t> screen =
        std::vector<std::uint32_t>(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0);
    RECT composeDirty{0, 0, kScreenWidth, kScreenHeight};
    // The window drawn straight onto the screen (0 for none), where it stood when it went
    // there, and the parts of it other windows covered then (client pixels): its own pixels
    // hold those parts, the screen the rest.
    std::uintptr_t inPlace = 0;
    RECT inPlaceRect{0, 0, 0, 0};
    gdi::AsideParts inPlaceCovered;
    RECT presentDirty{0, 0, 0, 0};
    bool presentWanted = false; // a frame that changed nothing is presented all the same
    std::uint64_t frames = 0;
    FramePacer pacer;

    // The top bar as last drawn.
    std::vector<std::uint32_t> topBar =
        std::vector<std::uint32_t>(static_cast<std::size_t>(kScreenWidth) * kTopBarHeight, 0);
    bool topBarDrawn = false;
    std::u16string topBarCaption;
    bool topBarDone = false;
    bool topBarDonePressed = false;

    CaptureKind capture = CaptureKind::None;
    std::uintptr_t captureWindow = 0;
    std::array<bool, 256> keys{};

    MessageObserver messageObserver = nullptr;
    MessageObserver messageDoneObserver = nullptr;
    InputObserver inputObserver = nullptr;
    std::unique_ptr<Host> fallbackHost;
};

System& Sys();
Host& TheHost();

Window* FindWindowRecord(HWND hwnd);
inline HWND AsHwnd(std::uintptr_t v) {
    return MakeHandle<HWND>(v);
}

// Windows (windows_core.cpp).
HWND MakeWindow(Role role, const std::u16string& className, const std::u16string& title,
                DWORD style, RECT rect, HWND owner, WNDPROC proc, HBRUSH background);
void RaiseWindow(std::uintptr_t handle);
// The window that takes keys and whose caption the top bar shows.
std::uintptr_t ActiveWindow();
void ResizeBacking(Window& w, int width, int height);

// Messages (message_loop.cpp).
LRESULT SendTo(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void Post(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The next message for the thread as GetMessageW gives it; 0 for WM_QUIT.
BOOL NextMessage(MSG& msg);

// Screen (screen.cpp).
void MarkScreenDirty(const RECT& screenRect);
void MarkWindowDirty(const Window& w);
void PresentPending();
void ComposePending();
// Puts the window's pixels on the screen itself where nothing covers it, if some of it shows and
// no other context draws on its own pixels; true when its next context should draw on the
// screen (ScreenPixelsOf) with the covered parts kept aside in its own (InPlaceCovered).
bool PlaceInScreen(std::uintptr_t handle, Window& w);
std::uint32_t* ScreenPixelsOf(const Window& w);
const gdi::AsideParts& InPlaceCovered();
// Copies the in-place window's shown pixels back from the screen into its own and points its
// live contexts there; nothing when no window is in place.
void TakeBackInPlace();
// Redraws the top bar when the active caption or its Done button changed.
void RefreshTopBar();
RECT DoneButtonRect();
// Draws into a window's own pixels through a context over them; closing marks what it changed
// for the next present, and tells whether it changed anything.
HDC OpenBackingDc(Window& w);
bool CloseBackingDc(Window& w, HDC dc);
// Frees every context still open over the window's pixels (before they move or go).
void DropWindowDcs(std::uintptr_t window);

// Exposure (exposure.cpp).
// What of a window shows on the screen: disjoint rectangles in screen pixels, below the top bar
// and outside every visible window above it; none for a hidden or dying window.
std::vector<RECT> VisibleArea(std::uintptr_t handle);
// Made before a window is destroyed, hidden, moved or resized: notes what of every other window
// shows. Settle, after the change, asks each to repaint (erase on) what has come into view since.
class UncoverWatch {
  public:
    explicit UncoverWatch(std::uintptr_t changing);
    void Settle();

  private:
    std::vector<std::pair<std::uintptr_t, std::vector<RECT>>> before_;
};

// Input (input_routing.cpp).
void ConsumeHostEvent(const HostEvent& event);
bool KeyDown(unsigned virtualKey);
void ReleaseCaptureOf(std::uintptr_t window);
// Whether a window holds the pen, from its press until the release (TranslateAcceleratorW).
bool StrokeHeld();

// Menu bars, popups and dialogs (menubar.cpp, dialogs.cpp).
LRESULT CALLBACK MenuBarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK PopupProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK DialogWindowProc(HWND, UINT, WPARAM, LPARAM);
void ClosePopup(Window& bar);
// Closes an open popup: through its menu bar, or alone when it has none.
void DismissPopup(std::uintptr_t popup);
// The open popup, if any (so a tap outside closes it).
std::uintptr_t OpenPopup();
// F10, as a system's menu key: opens the first drop-down of the menu bar whose commands go to
// `parent`, its first item lit; false when there is none to open.
bool OpenMenuByKey(std::uintptr_t parent);
// A key pressed while a popup is open: Up and Down light the item above or below (round the
// ends), Return picks the lit item, Escape and F10 close the menu; others do nothing.
void PopupKey(std::uintptr_t popup, unsigned virtualKey);

// Text metrics of the default font: the average character width and the line height, like the
// system's dialog base units.
void DefaultFontUnits(int& averageWidth, int& lineHeight);

} // namespace vantrel::win
