// commands.cpp: the commands of the menu bar and the accelerators: leaving, the About box and a
// new game. Calls the rules' dealing and the platform's message and dialog services.
#include <windows.h>

#include "game/game_state.h"
#include "game/matching.h"
#include "resources/resource_ids.h"
#include "shell/commands.h"
#include "game/shell_state.h"

static void LeaveGame(HWND window) {
    SendMessageW(window, WM_ACTIVATE, WA_INACTIVE, (LPARAM)window);
    SendMessageW(window, WM_CLOSE, 0, 0);
}

static void ShowAboutBox(HWND window) {
    HRSRC found;
    HGLOBAL loaded;

    found = FindResourceW(ShellState.instance, MAKEINTRESOURCEW(ABOUT_DIALOG), RT_DIALOG);
    loaded = LoadResource(ShellState.instance, found);
    DialogBoxIndirectParamW(ShellState.instance, (LPCDLGTEMPLATEW)loaded, window, AboutDialogProc,
                            0);
}

static void ResetGame(HWND window) {
    // The generator is not seeded again: the new board continues the run's random sequence.
    DealFreshBoard();
    // After the deal, whose searches may have set vanishPhase.
    GameState.level = 1;
    GameState.score = 0;
    GameState.movePoints = 0;
    GameState.firstCell = NO_CELL;
    GameState.secondCell = NO_CELL;
    GameState.fallOffset = NO_ANIMATION;
    GameState.vanishPhase = NO_ANIMATION;
    InvalidateRect(window, NULL, FALSE);
}

LRESULT HandleCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The high word (menu or accelerator) is not looked at; system commands share the switch.
    switch (LOWORD(wParam)) {
    case IDOK:
    case CMD_EXIT:
        LeaveGame(window);
        return 0;
    case CMD_ABOUT:
        ShowAboutBox(window);
        return 0;
    case CMD_RESET:
        ResetGame(window);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}
