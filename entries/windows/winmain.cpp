// winmain.cpp (Windows build): the program's entry on desktop Windows. Passes the start gate
// (one start at a time on the desktop), installs the display's frame hooks and hands the
// system's start-up values to AppMain.
#include <windows.h>

#include "display/frame_painter.h"
#include "entries/windows/start_gate.h"
#include "display/full_repaint.h"
#include "game/frame_hooks.h"
#include "shell/main_window.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showFlag) {
    // A copy that holds the desktop and never shows its window is stuck: this start makes none.
    if (!PassStartGate(instance)) {
        return 1;
    }
    frameHooks.ShowFrame = ShowFrame;
    frameHooks.ShowFullFrame = ShowFullFrame;
    int result = AppMain(instance, previous, commandLine, showFlag);
    LeaveStartGate();
    return result;
}
