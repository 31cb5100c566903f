// main_window.cpp: the main window's handler: creation of the menu bar, the surfaces and the
// first game; repaint; close and teardown. Calls the rules, the display, the pen handlers and
// the commands.
#include <windows.h>
#include <aygshell.h>
#include <string.h>

#include "display/full_repaint.h"
#include "game/board.h"
#include "game/game_state.h"
#include "game/matching.h"
#include "input/pen_input.h"
#include "resources/resource_ids.h"
#include "shell/commands.h"
#include "shell/main_window.h"
#include "shell/surfaces.h"
#include "game/shell_state.h"

HWND CreateMenuBar(HWND window) {
    SHMENUBARINFO info;

    memset(&info, 0, sizeof(info));
    info.cbSize = sizeof(info);
    info.hwndParent = window;
    info.dwFlags = 0;
    info.nToolBarId = MENU_BAR_RESOURCE;
    info.hInstRes = ShellState.instance;
    info.nBmpId = 0;
    info.cBmpImages = 0;
    if (SHCreateMenuBar(&info) == 0) {
        return NULL;
    }
    return info.hwndMB;
}

static void CreateWindowResources(HWND window) {
    ShellState.menuBar = CreateMenuBar(window);
    CreateSurfaces(window);

    StartNewGame();
    DealFreshBoard();
    // The deal's searches may have left movePoints and vanishPhase set.
    GameState.level = 1;
    GameState.score = 0;
    GameState.movePoints = 0;
    GameState.fallOffset = NO_ANIMATION;
    GameState.vanishPhase = NO_ANIMATION;
}

static void ReleaseWindowResources(void) {
    DestroyWindow(ShellState.menuBar);

    ReleaseSurfaces();

    PostQuitMessage(0);
}

static void PaintMainWindow(void) {
    PAINTSTRUCT paint;
    HDC surface;

    // mainWindow, not the message's window: the repaint during start-up, before mainWindow is
    // recorded, composes the back buffer and shows nothing.
    surface = BeginPaint(ShellState.mainWindow, &paint);
    PaintFullBoard(surface);
    EndPaint(ShellState.mainWindow, &paint);
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        CreateWindowResources(window);
        return 0;
    case WM_DESTROY:
        ReleaseWindowResources();
        return 0;
    case WM_PAINT:
        PaintMainWindow();
        return 0;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_SETTINGCHANGE:
        SHHandleWMSettingChange(window, wParam, lParam, &ShellState.activateInfo);
        return 0;
    case WM_COMMAND:
    case WM_SYSCOMMAND:
        return HandleCommand(window, message, wParam, lParam);
    case WM_MOUSEMOVE:
        HandlePenMove((int)LOWORD(lParam), (int)HIWORD(lParam));
        return 0;
    case WM_LBUTTONDOWN:
        HandlePenDown((int)LOWORD(lParam), (int)HIWORD(lParam));
        return 0;
    case WM_LBUTTONUP:
        HandlePenUp();
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}
