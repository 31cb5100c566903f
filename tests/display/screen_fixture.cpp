// screen_fixture.cpp: the test main window and its surfaces, made and released with exactly the
// calls of the main window's WM_CREATE and WM_DESTROY (the menu bar and the first game aside).
#include "screen_fixture.h"

#include <cstring>
#include <vector>

#include "display/full_repaint.h"
#include "display/layout.h"
#include "game/game_state.h"
#include "game/shell_state.h"
#include "hosts/native/native_parts.h"
#include "vantrel/gdi.h"
#include "vantrel/resources.h"
#include "vantrel/window.h"

namespace vantrel::testing {
namespace {

const WCHAR kClassName[] = u"VantrelDisplayTest";
WindowCounts counts;
Picture strip;

void MakeSurfaces(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    HDC windowSurface = GetDC(window);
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

void ReleaseSurfaces() {
    SelectObject(ShellState.backBufferSurface, ShellState.backBufferReplaced);
    DeleteDC(ShellState.backBufferSurface);
    DeleteObject(ShellState.backBufferBitmap);
    SelectObject(ShellState.tileStripSurface, ShellState.tileStripReplaced);
    DeleteDC(ShellState.tileStripSurface);
    DeleteObject(ShellState.tileStripBitmap);
    ShellState.backBufferSurface = nullptr;
    ShellState.backBufferBitmap = nullptr;
    ShellState.backBufferReplaced = nullptr;
    ShellState.tileStripSurface = nullptr;
    ShellState.tileStripBitmap = nullptr;
    ShellState.tileStripReplaced = nullptr;
}

LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        MakeSurfaces(window);
        return 0;
    case WM_ERASEBKGND:
        counts.erases++;
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC surface = BeginPaint(ShellState.mainWindow, &paint);
        counts.paints++;
        if (paint.fErase) {
            counts.eraseFlags++;
        }
        PaintFullBoard(surface);
        EndPaint(ShellState.mainWindow, &paint);
        return 0;
    }
    case WM_DESTROY:
        ReleaseSurfaces();
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

void OpenGameScreen() {
    static bool registered = false;
    vantrel::SetGlyphSource(&vantrel::NativeGlyphs());
    ShellState.instance = ProgramModule();
    if (!registered) {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = TestWindowProc;
        windowClass.hInstance = ShellState.instance;
        windowClass.lpszClassName = kClassName;
        RegisterClassW(&windowClass);
        registered = true;
    }
    HWND window = CreateWindowExW(0, kClassName, u"Display test", WS_VISIBLE, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                  ShellState.instance, nullptr);
    ShellState.mainWindow = window;
    // Settle the repaint the creation leaves pending, so tests start with no request.
    UpdateWindow(window);
    strip = ReadSurface(ShellState.tileStripSurface);
    ResetWindowCounts();
}

void CloseGameScreen() {
    DestroyWindow(ShellState.mainWindow);
    ShellState.mainWindow = nullptr;
    vantrel::SetGlyphSource(nullptr);
}

WindowCounts& Counts() {
    return counts;
}
void ResetWindowCounts() {
    counts = WindowCounts{};
}

Picture ReadSurface(HDC surface) {
    Picture picture;
    ReadDcPixels(surface, picture.width, picture.height, picture.pixels);
    return picture;
}

Picture BackBuffer() {
    return ReadSurface(ShellState.backBufferSurface);
}

const Picture& Strip() {
    return strip;
}

Picture GemSquare(int kind) {
    return strip.Part(CELL_SIZE * kind, 0, CELL_SIZE * kind + CELL_SIZE, CELL_SIZE);
}

Picture DigitSquare(int digit) {
    return strip.Part(CELL_SIZE * digit, CELL_SIZE, CELL_SIZE * digit + CELL_SIZE, 2 * CELL_SIZE);
}

void LoadBackBuffer(const Picture& picture) {
    for (int y = 0; y < picture.height; y++) {
        for (int x = 0; x < picture.width; x++) {
            std::uint32_t p = picture.At(x, y);
            SetPixel(ShellState.backBufferSurface, x, y, RGB(p >> 16, p >> 8, p));
        }
    }
}

Picture ClientOnScreen() {
    Picture screen(kScreenWidth, kScreenHeight, 0);
    ReadScreen(screen.pixels);
    RECT window = {0, 0, 0, 0};
    GetWindowRect(ShellState.mainWindow, &window);
    RECT client = ClientRect();
    return screen.Part(window.left, window.top, window.left + client.right,
                       window.top + client.bottom);
}

RECT ClientRect() {
    RECT client = {0, 0, 0, 0};
    GetClientRect(ShellState.mainWindow, &client);
    return client;
}

void SetQuietState(const signed char board[64], const signed char nextTiles[8]) {
    std::memcpy(GameState.Board, board, sizeof GameState.Board);
    std::memcpy(GameState.NextTiles, nextTiles, sizeof GameState.NextTiles);
    std::memset(GameState.MatchMarks, 0, sizeof GameState.MatchMarks);
    GameState.level = 1;
    GameState.score = 0;
    GameState.movePoints = 0;
    GameState.chain = 0;
    GameState.firstCell = NO_CELL;
    GameState.secondCell = NO_CELL;
    GameState.penDown = 0;
    GameState.swapOffset = NO_ANIMATION;
    GameState.vanishPhase = NO_ANIMATION;
    GameState.fallOffset = NO_ANIMATION;
}

void PatternBoard(signed char board[64]) {
    for (int cell = 0; cell < 64; cell++) {
        board[cell] = static_cast<signed char>((cell % 8 + 2 * (cell / 8)) % 7 + 1);
    }
}

} // namespace vantrel::testing
