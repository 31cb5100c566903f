// winmain.cpp (Windows build): the program's entry on desktop Windows. Installs the display's
// frame hooks and hands the system's start-up values to AppMain.
#include <windows.h>

#include "display/frame_painter.h"
#include "display/full_repaint.h"
#include "game/frame_hooks.h"
#include "shell/main_window.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showFlag) {
    frameHooks.ShowFrame = ShowFrame;
    frameHooks.ShowFullFrame = ShowFullFrame;
    return AppMain(instance, previous, commandLine, showFlag);
}
