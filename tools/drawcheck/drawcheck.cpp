// drawcheck.cpp: draws a recorded series of game states with the real painters and writes the
// back buffer after each, so our drawing layer can be compared with the system's own (Wine).
// Built for Linux (over our platform, headless) and for Windows from this same source; the two
// differ only in drawcheck_ours.cpp and drawcheck_system.cpp.
//
//   drawcheck TRACE OUT   TRACE: JSON Lines from `vantrel --headless --trace`; OUT: for every
//                         hook line, the top-left 240 x 270 of the back buffer as RGB bytes.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <vantrel/basics.h>

#include "display/frame_painter.h"
#include "display/full_repaint.h"
#include "game/game_state.h"
#include "resources/resource_ids.h"
#include "game/shell_state.h"

#include "drawcheck_surface.h"

namespace {

using drawcheck::kHeight;
using drawcheck::kWidth;

// Reads the integers of `"key":[a,b,...]` or `"key":n` from one trace line.
bool ReadInts(const std::string& line, const char* key, int* out, int count) {
    std::string tag = std::string("\"") + key + "\":";
    size_t at = line.find(tag);
    if (at == std::string::npos) {
        return false;
    }
    const char* p = line.c_str() + at + tag.size();
    bool list = *p == '[';
    if (list) {
        ++p;
    }
    for (int i = 0; i < count; ++i) {
        char* end = nullptr;
        long value = std::strtol(p, &end, 10);
        if (end == p) {
            return false;
        }
        out[i] = static_cast<int>(value);
        p = end;
        if (i + 1 < count) {
            if (*p != ',') {
                return false;
            }
            ++p;
        }
    }
    return !list || *p == ']';
}

bool LoadState(const std::string& line) {
    int board[64], marks[64], next[8];
    if (!ReadInts(line, "Board", board, 64) || !ReadInts(line, "MatchMarks", marks, 64) ||
        !ReadInts(line, "NextTiles", next, 8)) {
        return false;
    }
    for (int i = 0; i < 64; ++i) {
        GameState.Board[i] = static_cast<signed char>(board[i]);
        GameState.MatchMarks[i] = static_cast<signed char>(marks[i]);
    }
    for (int i = 0; i < 8; ++i) {
        GameState.NextTiles[i] = static_cast<signed char>(next[i]);
    }
    struct Field {
        const char* name;
        int* field;
    } fields[] = {{"level", &GameState.level},
                  {"score", &GameState.score},
                  {"movePoints", &GameState.movePoints},
                  {"chain", &GameState.chain},
                  {"firstCell", &GameState.firstCell},
                  {"secondCell", &GameState.secondCell},
                  {"penDown", &GameState.penDown},
                  {"swapOffset", &GameState.swapOffset},
                  {"vanishPhase", &GameState.vanishPhase},
                  {"fallOffset", &GameState.fallOffset}};
    for (const Field& f : fields) {
        if (!ReadInts(line, f.name, f.field, 1)) {
            return false;
        }
    }
    return GameState.level >= 1 && GameState.level <= 20;
}

LRESULT CALLBACK CheckWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: drawcheck TRACE OUT\n");
        return 2;
    }
    FILE* trace = std::fopen(argv[1], "rb");
    if (trace == nullptr) {
        std::fprintf(stderr, "drawcheck: cannot read %s\n", argv[1]);
        return 2;
    }
    FILE* out = std::fopen(argv[2], "wb");
    if (out == nullptr) {
        std::fprintf(stderr, "drawcheck: cannot write %s\n", argv[2]);
        return 2;
    }
    HINSTANCE instance = nullptr;
    if (!drawcheck::StartModule(instance)) {
        return 1;
    }
    ShellState.instance = instance;
    WNDCLASSW cls = {};
    cls.lpfnWndProc = CheckWindowProc;
    cls.hInstance = instance;
    cls.lpszClassName = TEXT("VantrelDrawCheck");
    RegisterClassW(&cls);
    // A client area of 240 x 270, the game's picture, wherever the system puts the frame.
    HWND window = CreateWindowExW(0, TEXT("VantrelDrawCheck"), TEXT("drawcheck"), WS_POPUP, 0, 0,
                                  kWidth, kHeight, nullptr, nullptr, instance, nullptr);
    ShellState.mainWindow = window;

    // The surfaces exactly as the main window's creation makes them.
    RECT client;
    GetClientRect(window, &client);
    HDC surface = GetDC(window);
    ShellState.backBufferSurface = CreateCompatibleDC(surface);
    ShellState.backBufferBitmap =
        CreateCompatibleBitmap(surface, client.right - client.left, client.bottom - client.top);
    ShellState.backBufferReplaced =
        SelectObject(ShellState.backBufferSurface, ShellState.backBufferBitmap);
    ShellState.tileStripBitmap = LoadBitmapW(instance, MAKEINTRESOURCEW(TILE_STRIP_RESOURCE));
    ShellState.tileStripSurface = CreateCompatibleDC(surface);
    ShellState.tileStripReplaced =
        SelectObject(ShellState.tileStripSurface, ShellState.tileStripBitmap);
    if (ShellState.tileStripBitmap == nullptr || client.right < kWidth || client.bottom < kHeight) {
        std::fprintf(stderr, "drawcheck: could not make the surfaces\n");
        return 1;
    }

    std::string line;
    int frames = 0;
    int lineNumber = 0;
    std::vector<unsigned char> rgb;
    for (int c = std::fgetc(trace);; c = std::fgetc(trace)) {
        if (c != '\n' && c != EOF) {
            line.push_back(static_cast<char>(c));
            continue;
        }
        ++lineNumber;
        bool full = line.find("\"hook\":\"ShowFullFrame\"") != std::string::npos ||
                    line.find("\"hook\":\"WM_PAINT\"") != std::string::npos;
        bool frame = line.find("\"hook\":\"ShowFrame\"") != std::string::npos;
        if (full || frame) {
            if (!LoadState(line)) {
                std::fprintf(stderr, "drawcheck: %s:%d: not a state line\n", argv[1], lineNumber);
                return 1;
            }
            if (full) {
                PaintFullBoard(surface);
            } else {
                DrawBoardFrame(surface);
            }
            if (!drawcheck::ReadBackBuffer(rgb) ||
                std::fwrite(rgb.data(), 1, rgb.size(), out) != rgb.size()) {
                std::fprintf(stderr, "drawcheck: could not read or write frame %d\n", frames + 1);
                return 1;
            }
            ++frames;
        }
        line.clear();
        if (c == EOF) {
            break;
        }
    }
    ReleaseDC(window, surface);
    std::fclose(out);
    std::fclose(trace);
    std::printf("%d frames\n", frames);
    return 0;
}
