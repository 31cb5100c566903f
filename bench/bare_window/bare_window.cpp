// bare_window.cpp: the floor under the desktop program's start: a bare SDL2 program that opens a
// window of the game's size at the given scale on the same software path (the window's own
// framebuffer, no OpenGL), fills it with one colour, shows it, writes the moment it did so to
// VANTREL_PRESENT_LOG as the game's host does ("present WALL_NS STEADY_NS"), and waits for Ctrl+Q,
// Escape or a close. Not a test.
//   bare_window [SCALE]
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 322;

void LogPresent() {
    const char* path = std::getenv("VANTREL_PRESENT_LOG");
    if (path == nullptr || *path == 0) {
        return;
    }
    std::FILE* log = std::fopen(path, "a");
    if (log == nullptr) {
        return;
    }
    using namespace std::chrono;
    std::fprintf(log, "present %lld %lld\n",
                 static_cast<long long>(
                     duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count()),
                 static_cast<long long>(
                     duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count()));
    std::fclose(log);
}

} // namespace

int main(int argc, char** argv) {
    const int scale = argc > 1 ? std::atoi(argv[1]) : 2;
    if (scale < 1 || scale > 8) {
        std::fprintf(stderr, "bare_window: the scale is a whole number from 1 to 8\n");
        return 2;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          kWidth * scale, kHeight * scale, SDL_WINDOW_HIDDEN);
    SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
    if (surface == nullptr) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0x80, 0x80, 0x80));
    SDL_ShowWindow(window);
    SDL_UpdateWindowSurface(window);
    LogPresent();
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
    return 0;
}
