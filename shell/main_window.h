// main_window.h: start-up as a single instance, the main window, its handler and the message
// loop (app_main.cpp, main_window.cpp). Game code: Win32 names only.
#pragma once

#include <windows.h>

// Called by the program's entry with the four values a starting program is given; returns the
// exit code: the quit message's value after a close, 0 when start-up gave up.
int AppMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showFlag);

// Called by AppMain: 1 when the window was made, shown and recorded in ShellState.mainWindow;
// 0 when another copy runs (it is brought to the front) or no window was made.
int CreateMainWindow(HINSTANCE instance, int showFlag);

// Called by CreateMainWindow when no other copy runs; its result is not looked at.
void RegisterMainWindowClass(HINSTANCE instance, LPCWSTR className);

// Called by WM_CREATE: the shell's menu bar for the window from MENU_BAR_RESOURCE, or null.
HWND CreateMenuBar(HWND window);

// The main window class's handler: every message of the main window comes here.
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
