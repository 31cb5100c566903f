// stand_ins.cpp: do-nothing display and pen handlers so the shell builds before those land.
#include "display/frame_painter.h"
#include "display/full_repaint.h"
#include "input/pen_input.h"

void PaintFullBoard(HDC surface) {
    (void)surface;
}
void ShowFullFrame(void) {}
void DrawBoardFrame(HDC surface) {
    (void)surface;
}
void ShowFrame(void) {}
void HandlePenDown(int x, int y) {
    (void)x;
    (void)y;
}
void HandlePenMove(int x, int y) {
    (void)x;
    (void)y;
}
void HandlePenUp(void) {}
