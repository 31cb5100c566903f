// full_repaint.h (stand-in): the full repaint until the display lands.
#pragma once
#include <windows.h>
void PaintFullBoard(HDC surface);
void ShowFullFrame(void);
