// shell_state.cpp: the one ShellState, all null until the main window is created.
#include "shell/shell_state.h"

ShellStateRecord ShellState = {};
