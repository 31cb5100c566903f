// surfaces.h: the main window's two surfaces, the back buffer and the tile strip, made at
// WM_CREATE and released at WM_DESTROY (surfaces.cpp); the display's tests make theirs with the
// same calls. Game code: Win32 names only.
#pragma once

#include <windows.h>

// Called by WM_CREATE after the menu bar: the back buffer at the window's client size and the
// tile strip, each selected into a surface compatible with the window's, in ShellState.
void CreateSurfaces(HWND window);

// Called by WM_DESTROY: each surface gets its replaced bitmap back, is deleted, then its bitmap.
void ReleaseSurfaces(void);
