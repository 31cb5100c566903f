// shell_state.h: ShellState, the platform handles that the shell owns and the display and the
// input read: the window, the menu bar, and the back buffer and tile strip the display draws on.
// Made in the main window's WM_CREATE and released in its WM_DESTROY; all null at start.
// Declared here, beside GameState, below every room that uses it.
#pragma once

#include <windows.h>
#include <aygshell.h>

struct ShellStateRecord {
    HINSTANCE instance;
    HWND mainWindow;
    HWND menuBar;
    HDC backBufferSurface;
    HBITMAP backBufferBitmap;
    HGDIOBJ backBufferReplaced;
    HDC tileStripSurface;
    HBITMAP tileStripBitmap;
    HGDIOBJ tileStripReplaced;
    SHACTIVATEINFO activateInfo;
};

// Defined in game/shell_state.cpp, zero-initialised.
extern ShellStateRecord ShellState;
