/* bare_window.c: the floor under the desktop program's start, memory and animation figures
 * (bench/ratios.sh): a bare SDL2 program in C that opens a window of the game's size at the given
 * scale on the same software path (the window's own framebuffer, no OpenGL), spared the input
 * method's compose table as the game is, fills it with one colour, shows it, writes the moment it
 * did so to VANTREL_PRESENT_LOG as the game's host does ("present WALL_NS STEADY_NS"), and waits
 * for Ctrl+Q, Escape or a close. Not a test.
 *   bare_window [SCALE [FRAMES]]
 * With FRAMES (a file of "present WALL STEADY LEFT TOP RIGHT BOTTOM" lines, the game's own present
 * log), it then presents each line's rectangle of the window the way the game's host does: a
 * 240 x 322 picture changed there, scaled by SCALE into the framebuffer, that rectangle alone
 * handed to SDL, one a 1/60 s, each logged; then it waits as before. */
#include <SDL.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum { kWidth = 240, kHeight = 322, kMaxFrames = 100000 };

static FILE* presentLog;

static long long Nanoseconds(clockid_t clock) {
    struct timespec t;
    clock_gettime(clock, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

static void LogPresent(void) {
    if (presentLog == NULL) {
        const char* path = getenv("VANTREL_PRESENT_LOG");
        if (path == NULL || *path == 0 || (presentLog = fopen(path, "a")) == NULL) {
            return;
        }
    }
    fprintf(presentLog, "present %lld %lld\n", Nanoseconds(CLOCK_REALTIME),
            Nanoseconds(CLOCK_MONOTONIC));
    fflush(presentLog);
}

typedef struct {
    int left, top, right, bottom;
} Rect;

/* The rectangles of a present log, in window pixels; the first line (the first picture) skipped. */
static int ReadFrames(const char* path, Rect* frames) {
    FILE* file = fopen(path, "r");
    if (file == NULL) {
        return -1;
    }
    char line[256];
    int count = 0;
    int lines = 0;
    while (fgets(line, sizeof line, file) != NULL && count < kMaxFrames) {
        long long wall = 0;
        long long steady = 0;
        Rect r;
        if (lines++ > 0 && sscanf(line, "present %lld %lld %d %d %d %d", &wall, &steady, &r.left,
                                  &r.top, &r.right, &r.bottom) == 6) {
            frames[count++] = r;
        }
    }
    fclose(file);
    return count;
}

/* Nearest-neighbour scaling of the picture into the window's rectangle, as the game's host does:
 * the first row of each run of SCALE rows built pixel by pixel, the others copied from it. */
static void Scale(const uint32_t* picture, int scale, Rect r, SDL_Surface* surface) {
    const int pitch = surface->pitch / 4;
    uint32_t* pixels = surface->pixels;
    const size_t bytes = (size_t)(r.right - r.left) * sizeof(uint32_t);
    for (int y = r.top; y < r.bottom; ++y) {
        uint32_t* to = pixels + y * pitch;
        if (y > r.top && y % scale != 0) {
            memcpy(to + r.left, to - pitch + r.left, bytes);
            continue;
        }
        const uint32_t* from = picture + (y / scale) * kWidth;
        for (int x = r.left; x < r.right; ++x) {
            to[x] = from[x / scale];
        }
    }
}

static void Animate(SDL_Window* window, SDL_Surface* surface, int scale, const Rect* frames,
                    int count) {
    static uint32_t picture[kWidth * kHeight];
    long long due = Nanoseconds(CLOCK_MONOTONIC);
    for (int i = 0; i < count; ++i) {
        due += 1000000000LL / 60;
        struct timespec at = {(time_t)(due / 1000000000LL), (long)(due % 1000000000LL)};
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, NULL);
        for (SDL_Event e; SDL_PollEvent(&e);) {
        }
        Rect r = frames[i];
        if (r.left < 0 || r.top < 0 || r.right > surface->w || r.bottom > surface->h ||
            r.left >= r.right || r.top >= r.bottom) {
            LogPresent();
            continue;
        }
        /* This frame's picture differs from the last in the rectangle, as the game's does. */
        const uint32_t colour = 0x00404040u + (uint32_t)i * 0x00010203u;
        for (int y = r.top / scale; y < (r.bottom + scale - 1) / scale && y < kHeight; ++y) {
            for (int x = r.left / scale; x < (r.right + scale - 1) / scale && x < kWidth; ++x) {
                picture[y * kWidth + x] = colour;
            }
        }
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
            continue;
        }
        Scale(picture, scale, r, surface);
        if (SDL_MUSTLOCK(surface)) {
            SDL_UnlockSurface(surface);
        }
        SDL_Rect rect = {r.left, r.top, r.right - r.left, r.bottom - r.top};
        SDL_UpdateWindowSurfaceRects(window, &rect, 1);
        LogPresent();
    }
}

int main(int argc, char** argv) {
    const int scale = argc > 1 ? atoi(argv[1]) : 2;
    if (scale < 1 || scale > 8) {
        fprintf(stderr, "bare_window: the scale is a whole number from 1 to 8\n");
        return 2;
    }
    static Rect frames[kMaxFrames];
    int count = 0;
    if (argc > 2 && (count = ReadFrames(argv[2], frames)) < 0) {
        fprintf(stderr, "bare_window: cannot read %s\n", argv[2]);
        return 2;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    /* Spared the compose table for SDL's start, as the game is. */
    const int composeNamed = getenv("XCOMPOSEFILE") != NULL;
    if (!composeNamed) {
        setenv("XCOMPOSEFILE", "/dev/null", 1);
    }
    const int init = SDL_Init(SDL_INIT_VIDEO);
    if (!composeNamed) {
        unsetenv("XCOMPOSEFILE");
    }
    if (init != 0) {
        fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          kWidth * scale, kHeight * scale, SDL_WINDOW_HIDDEN);
    SDL_Surface* surface = window != NULL ? SDL_GetWindowSurface(window) : NULL;
    if (surface == NULL) {
        fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, 0x80, 0x80, 0x80));
    SDL_ShowWindow(window);
    SDL_UpdateWindowSurface(window);
    LogPresent();
    Animate(window, surface, scale, frames, count);
    for (SDL_Event e; SDL_WaitEvent(&e);) {
        if (e.type == SDL_QUIT ||
            (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) ||
            (e.type == SDL_KEYDOWN &&
             (e.key.keysym.sym == SDLK_ESCAPE ||
              (e.key.keysym.sym == SDLK_q && (e.key.keysym.mod & KMOD_CTRL) != 0)))) {
            break;
        }
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
            SDL_UpdateWindowSurface(window);
        }
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    if (presentLog != NULL) {
        fclose(presentLog);
    }
    return 0;
}
