// commands.h: the handlers of the commands of the menu bar, its menu and the accelerators
// (commands.cpp, about_box.cpp); the identifiers are in resources/resource_ids.h. Game code:
// Win32 names only.
#pragma once

#include <windows.h>

#include "resources/resource_ids.h"

// Called by MainWindowProc for every WM_COMMAND and WM_SYSCOMMAND: acts on the low 16 bits of
// wParam; 0 for the commands it knows, DefWindowProcW's result for any other.
LRESULT HandleCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Called by the platform's dialog manager for every message of the About box.
INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
