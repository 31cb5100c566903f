// aygshell.h (Windows build): the handheld shell's records and calls, the same declarations as
// our own layer's, over the system's own windows.h and served by hosts/windows/aygshell.cpp.
#pragma once

#include "../../../platform/include/aygshell.h"

#ifdef __cplusplus
extern "C" {
#endif

// The handheld's SetForegroundWindow reads bit 0 of the handle as "restore the window and
// reactivate its last active owned window". Desktop Windows has no such bit: a handle with it set
// is another value (Wine's window drivers then miss the window), so the shell's call goes through
// this translation. Called by the start-up when another copy is running.
BOOL WINAPI CeSetForegroundWindow(HWND hwnd);
#define SetForegroundWindow CeSetForegroundWindow

// A new surface on the handheld draws text in the handheld's small system font; the desktop's
// default font is more than twice as wide, and "Point" and "LV20" would not fit the 30 pixels of
// their boxes. Text drawn in a surface's default font goes through this translation, which sets
// it in the handheld's font instead (hosts/windows/system_font.cpp).
int WINAPI CeDrawTextW(HDC surface, LPCWSTR text, int length, LPRECT rect, UINT format);
#define DrawTextW CeDrawTextW

#ifdef __cplusplus
}
#endif
