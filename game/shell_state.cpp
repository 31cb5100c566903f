// shell_state.cpp: the one ShellState, all null until the main window (shell/) is created.
#include "game/shell_state.h"

ShellStateRecord ShellState = {};
