// commands.h: the command identifiers of the menu bar, its menu and the accelerators, and the
// handlers that act on them (commands.cpp, about_box.cpp). Game code: Win32 names only.
#pragma once

#include <windows.h>

#define CMD_TOOLS 40001
#define CMD_ABOUT 40003
#define CMD_EXIT 40004
#define CMD_RESET 40005

// Called by MainWindowProc for every WM_COMMAND and WM_SYSCOMMAND: acts on the low 16 bits of
// wParam; 0 for the commands it knows, DefWindowProcW's result for any other.
LRESULT HandleCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Called by the platform's dialog manager for every message of the About box.
INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
