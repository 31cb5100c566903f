// frame_hooks.cpp: the hook table, drawing nothing until the display's hooks are installed.
#include "game/frame_hooks.h"

static void DrawNothing(void) {}

FrameHooks frameHooks = {DrawNothing, DrawNothing};
