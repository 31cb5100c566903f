// frame_painter.h (stand-in): the frame painter until the display lands.
#pragma once
#include <windows.h>
void DrawBoardFrame(HDC surface);
void ShowFrame(void);
