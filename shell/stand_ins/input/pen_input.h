// pen_input.h (stand-in): the pen handlers until the input folder lands.
#pragma once
void HandlePenDown(int x, int y);
void HandlePenMove(int x, int y);
void HandlePenUp(void);
