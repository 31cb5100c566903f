// game_watch.cpp: the watched headless game: observers on the window system's messages, checked
// frame hooks around the display's, and GameState's invariants. Calls the shell's AppMain, the
// display's hooks and the platform's views (window.h, gdi.h, crt.h).
#include "game_watch.h"

#include "app/run_scope.h"

#include "display/frame_painter.h"
#include "display/full_repaint.h"
#include "game/frame_hooks.h"
#include "game/game_state.h"
#include "hosts/native/native_parts.h"
#include "shell/main_window.h"

#include <vantrel/crt.h>
#include <vantrel/gdi.h>
#include <vantrel/resources.h>
#include <vantrel/window.h>

namespace vantrel::watch {
namespace {

struct Watch {
    const Failure* fail = nullptr;
    Figures figures;
    int depth = 0;        // messages being handled, one inside the other
    int penDepth = 0;     // pen messages of the main window being handled
    bool created = false; // the main window's WM_CREATE is over: a game is dealt
    bool painted = false; // the first picture is drawn: the object baseline is taken
};
Watch* active = nullptr;

void Report(const std::string& why) {
    if (active != nullptr && active->fail != nullptr && *active->fail) {
        (*active->fail)(why);
    }
}

bool IsPenMessage(UINT message) {
    return message == WM_LBUTTONDOWN || message == WM_MOUSEMOVE || message == WM_LBUTTONUP;
}

bool IsMainWindow(HWND hwnd) {
    return hwnd != nullptr && hwnd == MainWindow();
}

void BeforeMessage(HWND hwnd, UINT message, WPARAM, LPARAM) {
    if (active == nullptr) {
        return;
    }
    ++active->figures.messages;
    ++active->depth;
    if (IsPenMessage(message) && IsMainWindow(hwnd)) {
        ++active->penDepth;
    }
}

void AfterMessage(HWND hwnd, UINT message, WPARAM, LPARAM) {
    if (active == nullptr) {
        return;
    }
    Watch& w = *active;
    bool main = IsMainWindow(hwnd);
    --w.depth;
    if (IsPenMessage(message) && main && w.penDepth > 0) {
        --w.penDepth;
    }
    if (message == WM_CREATE && main) {
        w.created = true;
    }
    if (!w.created || w.penDepth != 0) {
        return;
    }
    ++w.figures.checks;
    std::string why;
    if (!CheckQuietState(why)) {
        Report("after message " + std::to_string(message) + ": " + why);
    }
    // Objects are counted between top-level messages only: a paint holds its context while
    // the background is erased inside it, for one.
    if (w.depth != 0) {
        return;
    }
    if (message == WM_PAINT && main && !w.painted) {
        w.painted = true;
        w.figures.baselineGdi = LiveGdiObjects();
        w.figures.baselineWindows = LiveWindows();
        w.figures.peakGdi = w.figures.baselineGdi;
        return;
    }
    if (w.painted && LiveWindows() == w.figures.baselineWindows) {
        std::size_t live = LiveGdiObjects();
        if (live > w.figures.peakGdi) {
            w.figures.peakGdi = live;
        }
        if (live != w.figures.baselineGdi) {
            Report("after message " + std::to_string(message) + ": " + std::to_string(live) +
                   " live drawing objects, " + std::to_string(w.figures.baselineGdi) +
                   " after the first paint");
        }
    }
}

void CheckFrame() {
    if (active == nullptr) {
        return;
    }
    ++active->figures.frames;
    std::string why;
    if (!CheckFrameState(why)) {
        Report("at a frame: " + why);
    }
}

void CheckedShowFrame() {
    CheckFrame();
    ShowFrame();
}

void CheckedShowFullFrame() {
    CheckFrame();
    ShowFullFrame();
}

bool HasRun() {
    const signed char* b = GameState.Board;
    for (int row = 0; row < BOARD_ROWS; ++row) {
        for (int col = 0; col < BOARD_COLUMNS; ++col) {
            int i = row * BOARD_COLUMNS + col;
            if (col + 2 < BOARD_COLUMNS && b[i] == b[i + 1] && b[i] == b[i + 2]) {
                return true;
            }
            if (row + 2 < BOARD_ROWS && b[i] == b[i + BOARD_COLUMNS] &&
                b[i] == b[i + 2 * BOARD_COLUMNS]) {
                return true;
            }
        }
    }
    return false;
}

bool CheckRanges(std::string& why) {
    if (GameState.score < 0 || GameState.score > HIGHEST_SCORE) {
        why = "score " + std::to_string(GameState.score) + " outside 0 to 999999";
        return false;
    }
    if (GameState.level < 1 || GameState.level > HIGHEST_LEVEL) {
        why = "level " + std::to_string(GameState.level) + " outside 1 to 20";
        return false;
    }
    return true;
}

} // namespace

bool CheckQuietState(std::string& why) {
    for (int i = 0; i < BOARD_CELLS; ++i) {
        if (GameState.Board[i] < 1 || GameState.Board[i] > GEM_KINDS) {
            why = "cell " + std::to_string(i) + " holds " + std::to_string(GameState.Board[i]);
            return false;
        }
        if (GameState.MatchMarks[i] != 0) {
            why = "mark " + std::to_string(i) + " is " + std::to_string(GameState.MatchMarks[i]);
            return false;
        }
    }
    if (HasRun()) {
        why = "the board holds a run of three";
        return false;
    }
    if (!CheckRanges(why)) {
        return false;
    }
    if (GameState.movePoints != 0) {
        why = "movePoints is " + std::to_string(GameState.movePoints);
        return false;
    }
    struct Field {
        const char* name;
        int value;
    };
    const Field unset[] = {{"secondCell", GameState.secondCell},
                           {"swapOffset", GameState.swapOffset},
                           {"vanishPhase", GameState.vanishPhase},
                           {"fallOffset", GameState.fallOffset}};
    for (const Field& f : unset) {
        if (f.value != -1) {
            why = std::string(f.name) + " is " + std::to_string(f.value);
            return false;
        }
    }
    if (GameState.firstCell < NO_CELL || GameState.firstCell >= BOARD_CELLS) {
        why = "firstCell is " + std::to_string(GameState.firstCell);
        return false;
    }
    return true;
}

bool CheckFrameState(std::string& why) {
    int set = (GameState.swapOffset != NO_ANIMATION) + (GameState.vanishPhase != NO_ANIMATION) +
              (GameState.fallOffset != NO_ANIMATION);
    if (set > 1) {
        why = "more than one animation field set";
        return false;
    }
    if (GameState.swapOffset != NO_ANIMATION && GameState.firstCell >= GameState.secondCell) {
        why = "a swap frame with firstCell " + std::to_string(GameState.firstCell) +
              " not below secondCell " + std::to_string(GameState.secondCell);
        return false;
    }
    return CheckRanges(why);
}

Figures RunWatchedGame(HostFeed feed, std::uint32_t seed, const Failure& fail, HINSTANCE module) {
    std::unique_ptr<Host> host = MakeHeadlessHost(std::move(feed));
    RunSetup setup;
    setup.host = host.get();
    setup.glyphs = &NativeGlyphs();
    setup.rendezvous = &SocketRendezvous();
    setup.hooks = FrameHooks{CheckedShowFrame, CheckedShowFullFrame};
    setup.beforeMessage = BeforeMessage;
    setup.afterMessage = AfterMessage;
    setup.seed = seed;
    setup.freshWindowSystem = true;
    RunScope scope(setup);
    std::size_t gdiBefore = LiveGdiObjects();
    Watch w;
    w.fail = &fail;
    active = &w;

    w.figures.exitCode =
        AppMain(module != nullptr ? module : ProgramModule(), nullptr, nullptr, SW_SHOW);

    if (LiveWindows() != 0) {
        Report(std::to_string(LiveWindows()) + " windows left after the run");
    }
    if (LiveGdiObjects() != gdiBefore) {
        Report(std::to_string(LiveGdiObjects()) + " live drawing objects after the run, " +
               std::to_string(gdiBefore) + " before it");
    }
    if (w.figures.exitCode != 0) {
        Report("exit code " + std::to_string(w.figures.exitCode));
    }
    active = nullptr;
    return w.figures;
}

} // namespace vantrel::watch
