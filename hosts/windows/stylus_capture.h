// stylus_capture.h (Windows build): the handheld's hold on the stylus, for the shell's calls in
// aygshell.cpp, served by stylus_capture.cpp.
#pragma once

#include <windows.h>

// From a press on `window` until the release, every pen message goes to it wherever the pointer
// is; when the system takes the capture away first, the window gets a WM_LBUTTONUP at the last
// point. Called by SHCreateMenuBar for the window that gets the menu bar, the program's own.
void HoldStylusStrokes(HWND window);
