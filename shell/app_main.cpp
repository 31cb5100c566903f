// app_main.cpp: the entry routine, the single-instance start-up and the message loop. Calls the
// platform's window, resource and message services and the main window's handler.
#include <windows.h>

#include "resources/resource_ids.h"
#include "shell/main_window.h"
#include "game/shell_state.h"

#define NAME_CHARS 100
#define MENU_BAR_HEIGHT 26

void RegisterMainWindowClass(HINSTANCE instance, LPCWSTR className) {
    WNDCLASSW windowClass;
    windowClass.style = CS_VREDRAW | CS_HREDRAW;
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(ICON_RESOURCE));
    windowClass.hCursor = NULL;
    windowClass.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    windowClass.lpszMenuName = NULL;
    windowClass.lpszClassName = className;
    RegisterClassW(&windowClass);
}

int CreateMainWindow(HINSTANCE instance, int showFlag) {
    WCHAR className[NAME_CHARS];
    WCHAR title[NAME_CHARS];
    HWND window;
    HWND running;
    RECT rect;

    // WM_CREATE, inside CreateWindowExW, loads the menu bar and the tile strip from it.
    ShellState.instance = instance;
    LoadStringW(instance, CLASS_STRING, className, NAME_CHARS);
    LoadStringW(instance, TITLE_STRING, title, NAME_CHARS);

    running = FindWindowW(className, title);
    if (running != NULL) {
        SetForegroundWindow((HWND)((ULONG_PTR)running | 1));
        return 0;
    }

    RegisterMainWindowClass(instance, className);
    window = CreateWindowExW(0, className, title, WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, NULL, NULL, instance, NULL);
    if (window == NULL) {
        return 0;
    }

    // The right and bottom edges go to MoveWindow as the width and height, as on the handheld,
    // where the window starts at the left edge below the top bar.
    GetWindowRect(window, &rect);
    rect.bottom -= MENU_BAR_HEIGHT;
    if (ShellState.menuBar != NULL) {
        MoveWindow(window, rect.left, rect.top, rect.right, rect.bottom, FALSE);
    }

    // UpdateWindow repaints while mainWindow is still null: the back buffer is composed, nothing
    // reaches the screen, and the whole area stays to be repainted by the loop.
    ShowWindow(window, showFlag);
    UpdateWindow(window);
    ShellState.mainWindow = window;
    return 1;
}

int AppMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showFlag) {
    MSG message;
    HACCEL accelerators;

    (void)previous;
    (void)commandLine;
    if (CreateMainWindow(instance, showFlag) == 0) {
        return 0;
    }
    InvalidateRect(ShellState.mainWindow, NULL, TRUE);
    accelerators = LoadAcceleratorsW(ShellState.instance, MAKEINTRESOURCEW(ACCELERATOR_TABLE));

    while (GetMessageW(&message, NULL, 0, 0)) {
        if (TranslateAcceleratorW(message.hwnd, accelerators, &message) == 0) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return (int)message.wParam;
}
