// screen_reader.cpp: reads the game's picture off a screenshot for the Wine smoke test: where the
// client area lies, the gem in every cell, the selected cell, the score, and a swap that scores.
// Compares against the program's own tile strip (resource 105, through our platform).
//
//   vantrel_screen_reader SHOT.rgb WIDTH HEIGHT   SHOT: raw 8-bit RGB of the whole screen
//
// Prints one `key value...` line each: origin X Y, board (64 kinds, 0 where no gem matched),
// selected CELL (-1: none), score N (-1: unreadable), move A B (a scoring swap; -1 -1: none).
// Exits 1 when no board is on the screen.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "vantrel/gdi.h"
#include "vantrel/resources.h"

namespace {

constexpr int kCell = 30;

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // 0x00RRGGBB
    std::uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

bool ReadRgb(const char* path, int width, int height, Image& image) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
    bool whole = std::fread(rgb.data(), 1, rgb.size(), file) == rgb.size();
    std::fclose(file);
    if (!whole) {
        return false;
    }
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        image.pixels[i] = (std::uint32_t{rgb[i * 3]} << 16) | (std::uint32_t{rgb[i * 3 + 1]} << 8) |
                          rgb[i * 3 + 2];
    }
    return true;
}

bool ReadStrip(Image& strip) {
    HINSTANCE module = vantrel::ProgramModule();
    HBITMAP bitmap = LoadBitmapW(module, MAKEINTRESOURCEW(105));
    HDC surface = CreateCompatibleDC(nullptr);
    HGDIOBJ replaced = SelectObject(surface, bitmap);
    bool read = vantrel::ReadDcPixels(surface, strip.width, strip.height, strip.pixels);
    SelectObject(surface, replaced);
    DeleteDC(surface);
    DeleteObject(bitmap);
    return read && strip.width >= 8 * kCell && strip.height >= 2 * kCell;
}

// Does the 30 x 30 square of `shot` at (x, y) show the strip's square at (sx, sy), exclusive-or
// `mask` (0xFFFFFF for the selected gem, inverted by the white square)?
bool SquareIs(const Image& shot, int x, int y, const Image& strip, int sx, int sy,
              std::uint32_t mask = 0) {
    if (x < 0 || y < 0 || x + kCell > shot.width || y + kCell > shot.height) {
        return false;
    }
    for (int dy = 0; dy < kCell; ++dy) {
        for (int dx = 0; dx < kCell; ++dx) {
            if (shot.At(x + dx, y + dy) != (strip.At(sx + dx, sy + dy) ^ mask)) {
                return false;
            }
        }
    }
    return true;
}

// The gem kind 1 to 7 shown at (x, y), the negative kind when shown selected, 0 when none.
int GemAt(const Image& shot, int x, int y, const Image& strip) {
    for (int kind = 1; kind <= 7; ++kind) {
        if (SquareIs(shot, x, y, strip, kind * kCell, 0)) {
            return kind;
        }
        if (SquareIs(shot, x, y, strip, kind * kCell, 0, 0xFFFFFF)) {
            return -kind;
        }
    }
    return 0;
}

bool HasRun(const int board[64]) {
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            int k = board[r * 8 + c];
            if (k == 0) {
                continue;
            }
            if (c < 6 && board[r * 8 + c + 1] == k && board[r * 8 + c + 2] == k) {
                return true;
            }
            if (r < 6 && board[(r + 1) * 8 + c] == k && board[(r + 2) * 8 + c] == k) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: vantrel_screen_reader SHOT.rgb WIDTH HEIGHT\n");
        return 2;
    }
    int width = std::atoi(argv[2]);
    int height = std::atoi(argv[3]);
    Image shot, strip;
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192 ||
        !ReadRgb(argv[1], width, height, shot)) {
        std::fprintf(stderr, "vantrel_screen_reader: cannot read %s as %s x %s RGB\n", argv[1],
                     argv[2], argv[3]);
        return 2;
    }
    if (!ReadStrip(strip)) {
        std::fprintf(stderr, "vantrel_screen_reader: cannot read the tile strip\n");
        return 2;
    }
    // The board's top-left corner: the first place where the whole top row shows gems.
    int ox = -1, oy = -1;
    for (int y = 0; y + 9 * kCell <= height && ox < 0; ++y) {
        for (int x = 0; x + 8 * kCell <= width; ++x) {
            int c = 0;
            while (c < 8 && GemAt(shot, x + c * kCell, y, strip) != 0) {
                ++c;
            }
            if (c == 8) {
                ox = x;
                oy = y;
                break;
            }
        }
    }
    if (ox < 0) {
        std::fprintf(stderr, "vantrel_screen_reader: no board on the screen\n");
        return 1;
    }
    int board[64];
    int selected = -1;
    for (int cell = 0; cell < 64; ++cell) {
        int kind = GemAt(shot, ox + (cell % 8) * kCell, oy + (cell / 8) * kCell, strip);
        if (kind < 0) {
            selected = cell;
            kind = -kind;
        }
        board[cell] = kind;
    }
    int score = 0;
    for (int place = 0; place < 6 && score >= 0; ++place) {
        int digit = 0;
        while (digit < 10 && !SquareIs(shot, ox + kCell + place * kCell, oy + 8 * kCell, strip,
                                       digit * kCell, kCell)) {
            ++digit;
        }
        score = digit < 10 ? score * 10 + digit : -1;
    }
    int moveA = -1, moveB = -1;
    for (int cell = 0; cell < 64 && moveA < 0; ++cell) {
        const int neighbours[2] = {cell % 8 < 7 ? cell + 1 : -1, cell < 56 ? cell + 8 : -1};
        for (int other : neighbours) {
            if (other < 0 || board[cell] == 0 || board[other] == 0) {
                continue;
            }
            int swapped[64];
            for (int i = 0; i < 64; ++i) {
                swapped[i] = board[i];
            }
            swapped[cell] = board[other];
            swapped[other] = board[cell];
            if (HasRun(swapped)) {
                moveA = cell;
                moveB = other;
                break;
            }
        }
    }
    std::printf("origin %d %d\nboard", ox, oy);
    for (int cell = 0; cell < 64; ++cell) {
        std::printf(" %d", board[cell]);
    }
    std::printf("\nselected %d\nscore %d\nmove %d %d\n", selected, score, moveA, moveB);
    return 0;
}
