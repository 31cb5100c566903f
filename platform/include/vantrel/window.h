// vantrel/window.h: views into the window system for the program's entry, the scripted runner
// and tests: the composed screen, the frame count, message and input observers, the desktop
// name for the single-instance rendezvous. Game code never includes it.
//
// The entry, before AppMain: make a host (MakeHeadlessHost, vantrel/host.h, or the target's own),
// Open it, install it (SetHost) with a glyph source and a rendezvous (vantrel/glyph_source.h,
// vantrel/rendezvous.h), and for a shared headless desktop SetDesktopName. A scripted runner turns
// its lines into host events (pen input at screen pixels, keys, Close, or a message posted to the
// main window), fed one at a time, each only when the window system asks for input (the queue
// empty and no repaint pending). A point in the main window's client pixels becomes a screen
// point through ClientToScreen, and a tap on the Done button goes to DoneButtonPoint(). A posted
// WM_COMMAND is dropped while a modal box or a menu is up, as the menu's own commands are.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <vantrel/host.h>

namespace vantrel {

// The whole composed screen, kScreenWidth x kScreenHeight pixels (0x00RRGGBB, row 0 at the top):
// top bar, windows in z-order, menu bar.
void ReadScreen(std::vector<std::uint32_t>& pixels);

// The screen point at the middle of the Done button that a full-screen dialog shows in the top
// bar (where a tap does nothing when no such dialog is up).
POINT DoneButtonPoint();

// How many times the screen has been handed to the host's Present.
std::uint64_t PresentedFrames();

// Called with every message just before it reaches a window procedure (sent or dispatched,
// for every window: filter by hwnd), and just after the procedure returns. Null removes it.
using MessageObserver = void (*)(HWND, UINT, WPARAM, LPARAM);
void SetMessageObserver(MessageObserver observer);
void SetMessageDoneObserver(MessageObserver observer);

// Called with every host event the window system takes, before it acts on it (for --record).
using InputObserver = void (*)(const HostEvent&);
void SetInputObserver(InputObserver observer);

// Any thread: queues input for the window system and wakes the host's wait. Input waits after
// what is already waiting, bounded to a few whole strokes and key presses; a close goes ahead
// of it all (the signal watcher's, the single-instance listener's requests, tests).
void PostInput(const HostEvent& event);

// The input waiting in the window system's queue: how many events (at most `limit`), how many
// strokes (pen presses; at most `strokeLimit`), how many presses have no release queued after
// them, the last press apart, and whether that last press waits for its release (its stroke may
// still be under way). For a page's status, so tests can see the queue stay bounded in whole
// strokes.
struct InputBacklog {
    std::size_t events = 0;
    std::size_t unreleased = 0;
    bool lastPressOpen = false;
    std::size_t limit = 0;
    std::size_t strokes = 0;
    std::size_t strokeLimit = 0;
};
InputBacklog WaitingInput();

// Windows made and not yet destroyed (the menu bar, popups and dialogs included).
std::size_t LiveWindows();

// The program's main window: the first live top-level window of an application class (not a
// menu bar, popup or dialog). Null when there is none.
HWND MainWindow();

// The desktop the installed single-instance rendezvous is shared on (nothing while none is).
// Headless runs are private to their process unless the entry names one (the runner's --desktop
// NAME, which the program hands its rendezvous itself); a host that names its own (the SDL host:
// its display) sets it as SetHost installs it. Call before AppMain.
void SetDesktopName(const std::string& name);

// When the host reports that no input will ever come again (a headless feed run dry),
// GetMessageW posts WM_CLOSE to the main window once; should the program still not end, the next
// time it gives WM_QUIT with 0. So a headless run always ends.

// Destroys every window (without their WM_DESTROY reaching the procedures) and puts the rest of
// the window system back as it was at the start: no classes, queue, pending quit, observers,
// keys held, capture, top bar or frames counted. For tests and the runner between runs.
void ResetWindowSystem();

} // namespace vantrel
