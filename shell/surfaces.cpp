// surfaces.cpp: making and releasing the back buffer and the tile strip in ShellState. Called by
// the main window's handler (and the display's test fixture); calls only GDI.
#include "shell/surfaces.h"

#include "game/shell_state.h"
#include "resources/resource_ids.h"

void CreateSurfaces(HWND window) {
    RECT client;
    HDC windowSurface;

    GetClientRect(window, &client);
    windowSurface = GetDC(window);

    // The back buffer keeps this client size for the whole run: the window is moved only after
    // creation, and nothing rebuilds the buffer later.
    ShellState.backBufferSurface = CreateCompatibleDC(windowSurface);
    ShellState.backBufferBitmap = CreateCompatibleBitmap(windowSurface, client.right - client.left,
                                                         client.bottom - client.top);
    ShellState.backBufferReplaced =
        SelectObject(ShellState.backBufferSurface, ShellState.backBufferBitmap);

    ShellState.tileStripBitmap =
        LoadBitmapW(ShellState.instance, MAKEINTRESOURCEW(TILE_STRIP_RESOURCE));
    ShellState.tileStripSurface = CreateCompatibleDC(windowSurface);
    ShellState.tileStripReplaced =
        SelectObject(ShellState.tileStripSurface, ShellState.tileStripBitmap);

    ReleaseDC(window, windowSurface);
}

void ReleaseSurfaces(void) {
    // Each surface gets its replaced bitmap back before it goes, and only then its own bitmap.
    SelectObject(ShellState.backBufferSurface, ShellState.backBufferReplaced);
    DeleteDC(ShellState.backBufferSurface);
    DeleteObject(ShellState.backBufferBitmap);

    SelectObject(ShellState.tileStripSurface, ShellState.tileStripReplaced);
    DeleteDC(ShellState.tileStripSurface);
    DeleteObject(ShellState.tileStripBitmap);
}
