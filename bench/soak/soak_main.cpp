// soak_main.cpp: the soak run, a program: random moves played headless through the real AppMain
// and pen events, the game's invariants checked after every message and at every frame, and
// resident memory and live object counts sampled from move 1,000 to the last, and the cost per
// move in stretches beside a replayed reference (stretch_clock.h). A board left without a scoring
// move is reset after 300 moves that score nothing.
//   vantrel_soak [--moves N] [--seed S]     (default 100000 moves)
// Prints the figures; exits 1 on a broken invariant or when memory or objects grew.
#include "game_watch.h"
#include "stretch_clock.h"

#include "game/game_state.h"

#include <vantrel/gdi.h>
#include <vantrel/window.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

using vantrel::HostEvent;
using Kind = vantrel::HostEvent::Kind;

struct Sample {
    long move = 0;
    long residentKb = 0;
    std::size_t gdi = 0;
    std::size_t windows = 0;
};

long ResidentKb() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr) {
        return -1;
    }
    long pages = 0;
    long resident = 0;
    int read = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return read == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

Sample Take(long move) {
    return Sample{move, ResidentKb(), vantrel::LiveGdiObjects(), vantrel::LiveWindows()};
}

// One move: the pen down on a cell, dragged across the edge onto a random neighbour, lifted.
struct MoveFeed {
    long moves = 0;
    long played = 0;
    std::mt19937 random;
    std::deque<HostEvent> pending;
    static constexpr int kResetAfter = 300;
    int lastScore = 0;
    int sinceScore = 0;
    long resets = 0;
    int bestScore = 0;
    int bestLevel = 1;
    Sample first;
    std::vector<Sample> along; // at moves 1,000, 10,000 and every 25,000
    Sample last;
    long peakKb = 0;
    vantrel::soak::StretchClock clock;

    bool Next(HostEvent& e) {
        if (pending.empty()) {
            clock.AtMove(played, moves);
            if (played == 0) {
                Take(0); // the reading's own buffers, so they are not counted as growth
            }
            if (played == 1000 || (played == moves && moves < 1000)) {
                first = Take(played);
            }
            if (played >= 1000 && played % 1000 == 0) {
                Sample s = Take(played);
                peakKb = std::max(peakKb, s.residentKb);
                if (played == 1000 || played == 10000 || played % 25000 == 0) {
                    along.push_back(s);
                }
            }
            if (played == moves) {
                last = Take(played);
                return false;
            }
            // A board can run out of scoring moves, and the game never says so: a player
            // would reset it, and so does the soak, after a long run of moves that score nothing.
            if (GameState.score != lastScore) {
                lastScore = GameState.score;
                sinceScore = 0;
            } else if (++sinceScore >= kResetAfter) {
                HostEvent reset;
                reset.kind = Kind::PostToMain;
                reset.message = WM_COMMAND;
                reset.wParam = 40005;
                pending.push_back(reset);
                sinceScore = 0;
                ++resets;
            }
            if (GameState.score > bestScore) {
                bestScore = GameState.score;
                bestLevel = GameState.level;
            }
            Queue();
            ++played;
        }
        e = pending.front();
        pending.pop_front();
        return true;
    }

    void Queue() {
        int cell = static_cast<int>(random() % 64);
        int x = (cell % 8) * 30 + 15;
        int y = (cell / 8) * 30 + 15 + vantrel::watch::kClientTop;
        static const int kDx[] = {1, -1, 0, 0};
        static const int kDy[] = {0, 0, 1, -1};
        int d = static_cast<int>(random() % 4);
        auto pen = [](Kind kind, int px, int py) {
            HostEvent e;
            e.kind = kind;
            e.x = px;
            e.y = py;
            return e;
        };
        pending.push_back(pen(Kind::PenDown, x, y));
        pending.push_back(pen(Kind::PenMove, x + kDx[d] * 30, y + kDy[d] * 30));
        pending.push_back(pen(Kind::PenUp, x + kDx[d] * 30, y + kDy[d] * 30));
    }
};

} // namespace

int main(int argc, char** argv) {
    long moves = 100000;
    std::uint32_t seed = 20261218;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--moves") == 0 && i + 1 < argc) {
            moves = std::atol(argv[++i]);
        } else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
            seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else {
            std::fprintf(stderr, "usage: vantrel_soak [--moves N] [--seed S]\n");
            return 2;
        }
    }
    if (moves < 1) {
        std::fprintf(stderr, "vantrel_soak: --moves must be at least 1\n");
        return 2;
    }
    auto feed = std::make_shared<MoveFeed>();
    feed->moves = moves;
    feed->random.seed(seed);
    long broken = 0;
    std::string firstBroken;
    auto start = std::chrono::steady_clock::now();
    vantrel::watch::Figures f =
        vantrel::watch::RunWatchedGame([feed](HostEvent& e) { return feed->Next(e); }, seed,
                                       [&](const std::string& why) {
                                           if (broken++ == 0) {
                                               firstBroken = why;
                                           }
                                       });
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const Sample& a = feed->first;
    const Sample& b = feed->last;
    long growthKb = b.residentKb - a.residentKb;

    const double replaying = feed->clock.ReplaySeconds();
    std::printf("soak: %ld moves (seed %u) in %.1f s, %.0f moves/s (%.1f s more waiting on the "
                "replays)\n",
                feed->played, seed, seconds - replaying, feed->played / (seconds - replaying),
                replaying);
    std::printf("  messages %llu, frames %llu, invariant checks %llu, broken %ld\n",
                static_cast<unsigned long long>(f.messages),
                static_cast<unsigned long long>(f.frames),
                static_cast<unsigned long long>(f.checks), broken);
    std::printf("  resets after %d moves without points: %ld; best score %d (level %d)\n",
                MoveFeed::kResetAfter, feed->resets, feed->bestScore, feed->bestLevel);
    std::printf("  resident memory: %ld KB at move %ld, %ld KB at move %ld (growth %ld KB, "
                "peak %ld KB)\n",
                a.residentKb, a.move, b.residentKb, b.move, growthKb, feed->peakKb);
    std::printf("  along the way (move: KB, drawing objects, windows):");
    for (const Sample& s : feed->along) {
        std::printf(" %ld: %ld, %zu, %zu;", s.move, s.residentKb, s.gdi, s.windows);
    }
    std::printf("\n");
    // Whether a move costs the same late in a long game as early on.
    vantrel::soak::PrintCosts(feed->clock, moves);
    std::printf("  live drawing objects: %zu at move %ld, %zu at move %ld\n", a.gdi, a.move, b.gdi,
                b.move);
    std::printf("  live windows: %zu at move %ld, %zu at move %ld\n", a.windows, a.move, b.windows,
                b.move);
    bool ok = true;
    if (broken != 0) {
        std::printf("FAIL: %ld broken checks, the first: %s\n", broken, firstBroken.c_str());
        ok = false;
    }
    if (b.gdi != a.gdi || b.windows != a.windows) {
        std::printf("FAIL: live objects changed\n");
        ok = false;
    }
    // The allocator may keep a page or two more; anything past that is a leak. Under
    // AddressSanitizer freed memory is held back on purpose, so there only the counts tell.
    constexpr long kSlackKb = 256;
    if (growthKb > kSlackKb && !kSanitized) {
        std::printf("FAIL: resident memory grew by %ld KB\n", growthKb);
        ok = false;
    }
    if (f.exitCode != 0) {
        std::printf("FAIL: exit code %d\n", f.exitCode);
        ok = false;
    }
    return ok ? 0 : 1;
}
