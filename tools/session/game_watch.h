// game_watch.h: a headless game watched message by message, shared by the fuzz targets, the
// soak run and the memory check: the real AppMain over the program's resources and the memory
// host, with GameState's invariants and the live object counts checked as it plays.
#pragma once

#include <vantrel/host.h>

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace vantrel::watch {

// The invariants that hold between moves: a full board without a run, every mark 0, movePoints
// 0, the three animation fields and secondCell -1, firstCell -1 or a cell, score 0 to 999999,
// level 1 to 20. False with the first one broken, in words, in `why`.
bool CheckQuietState(std::string& why);

// What a frame may show: at most one animation field set, a swap frame with firstCell below
// secondCell, the score and level in range. False with the reason in `why`.
bool CheckFrameState(std::string& why);

struct Figures {
    std::uint64_t messages = 0;  // messages handled by any window procedure
    std::uint64_t checks = 0;    // quiet-state checks made
    std::uint64_t frames = 0;    // frame hook calls
    std::size_t baselineGdi = 0; // live drawing objects once the first picture was painted
    std::size_t baselineWindows = 0;
    std::size_t peakGdi = 0; // the most seen at a quiet check with the baseline's windows
    int exitCode = -1;
};

// Called with a reason on the first broken invariant; the session goes on unless it aborts.
using Failure = std::function<void(const std::string& why)>;

// Plays one run of AppMain headless, taking input from `feed` (see MakeHeadlessHost), with the
// display's frame hooks installed and the seed forced to `seed`. After every message outside the
// pen handlers it checks the quiet state, and that with as many windows as after the first
// paint the live drawing objects are as many as then; after every frame, the frame state; after
// the run, that every window and drawing object of the run is gone. Leaves the window system
// reset. `module` holds the resources (null: the program's own). Called by the fuzz targets, the
// soak and the memcheck runner.
Figures RunWatchedGame(HostFeed feed, std::uint32_t seed, const Failure& fail,
                       HINSTANCE module = nullptr);

// Client pixel (x, y) of the main window as a screen position: the window sits below the top bar.
inline constexpr int kClientTop = kBarHeight;

} // namespace vantrel::watch
