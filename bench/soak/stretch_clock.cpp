// stretch_clock.cpp: the stretches timed and the reference replayed. The keeper is a copy of the
// soak forked at move kKeepAt that waits on a pipe; each time the soak asks, it forks a copy of
// itself that plays on from there, times moves kReplayFrom to kReplayFrom + kStretchMoves and
// sends the cost back, so every replay plays the same moves from the same state.
#include "stretch_clock.h"

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace vantrel::soak {
namespace {

double Seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double CpuSeconds() {
    return Seconds(CLOCK_PROCESS_CPUTIME_ID);
}
double WallSeconds() {
    return Seconds(CLOCK_MONOTONIC);
}

Cost PerMove(double cpu, double wall) {
    return Cost{cpu * 1e6 / kStretchMoves, wall * 1e6 / kStretchMoves};
}

bool WriteAll(int fd, const void* data, std::size_t size) {
    return write(fd, data, size) == static_cast<ssize_t>(size);
}

bool ReadAll(int fd, void* data, std::size_t size) {
    auto* at = static_cast<char*>(data);
    while (size > 0) {
        ssize_t n = read(fd, at, size);
        if (n <= 0) {
            return false;
        }
        at += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

constexpr Cost kNoCost{-1, -1};

} // namespace

void StretchClock::AtMove(long played, long moves) {
    if (role_ == Role::Replay) {
        if (played == kReplayFrom) {
            cpu0_ = CpuSeconds();
            wall0_ = WallSeconds();
        } else if (played == kReplayFrom + kStretchMoves) {
            Cost cost = PerMove(CpuSeconds() - cpu0_, WallSeconds() - wall0_);
            _exit(WriteAll(answerFd_, &cost, sizeof cost) ? 0 : 1);
        }
        return;
    }
    if (moves < kFirstStretch + kStretchMoves) {
        return; // too short a run for even one stretch
    }
    if (played == kKeepAt) {
        Keep();
        return;
    }
    if (played < kFirstStretch || played % kStretchMoves != 0) {
        return;
    }
    if (timing_) {
        Stretch s;
        s.from = played - kStretchMoves;
        s.cost = PerMove(CpuSeconds() - cpu0_, WallSeconds() - wall0_);
        stretches_.push_back(s);
        timing_ = false;
    }
    if (keeper_ >= 0) {
        replays_.push_back(Replay());
    }
    if (played + kStretchMoves > moves) {
        Finish();
        return;
    }
    timing_ = true;
    cpu0_ = CpuSeconds();
    wall0_ = WallSeconds();
}

void StretchClock::Keep() {
    std::fflush(stdout); // nothing buffered may be written twice by a copy
    std::fflush(stderr);
    int ask[2];
    int answer[2];
    if (pipe(ask) != 0) {
        return;
    }
    if (pipe(answer) != 0) {
        close(ask[0]);
        close(ask[1]);
        return;
    }
    pid_t pid = fork();
    if (pid != 0) { // the soak, or no keeper (the stretches are then timed alone)
        close(ask[0]);
        close(answer[1]);
        if (pid < 0) {
            close(ask[1]);
            close(answer[0]);
            return;
        }
        keeper_ = pid;
        askFd_ = ask[1];
        answerFd_ = answer[0];
        return;
    }
    close(ask[1]);
    close(answer[0]);
    for (;;) { // the keeper: one replay for each byte asked, until the soak closes the pipe
        char c = 0;
        if (read(ask[0], &c, 1) != 1) {
            _exit(0);
        }
        pid_t replay = fork();
        if (replay == 0) {
            close(ask[0]);
            role_ = Role::Replay;
            answerFd_ = answer[1];
            return; // plays on from move kKeepAt
        }
        int status = 0;
        if (replay < 0 || waitpid(replay, &status, 0) != replay || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            if (!WriteAll(answer[1], &kNoCost, sizeof kNoCost)) { // so the soak never waits on it
                _exit(1);
            }
        }
    }
}

Cost StretchClock::Replay() {
    double start = WallSeconds();
    char c = 1;
    Cost cost = kNoCost;
    if (!WriteAll(askFd_, &c, 1) || !ReadAll(answerFd_, &cost, sizeof cost)) {
        cost = kNoCost;
    }
    replaySeconds_ += WallSeconds() - start;
    return cost;
}

void StretchClock::Finish() {
    if (keeper_ < 0) {
        return;
    }
    close(askFd_);
    close(answerFd_);
    waitpid(keeper_, nullptr, 0);
    keeper_ = -1;
    for (std::size_t i = 0; i < stretches_.size() && i + 1 < replays_.size(); ++i) {
        const Cost& before = replays_[i];
        const Cost& after = replays_[i + 1];
        if (before.cpuUs >= 0 && after.cpuUs >= 0) {
            stretches_[i].replay =
                Cost{(before.cpuUs + after.cpuUs) / 2, (before.wallUs + after.wallUs) / 2};
        } else {
            stretches_[i].replay = kNoCost;
        }
    }
}

namespace {

// "median [low-high]" of the values.
std::string Spread(std::vector<double> v, const char* format) {
    if (v.empty()) {
        return "-";
    }
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    const double median = n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    char one[3][32];
    std::snprintf(one[0], sizeof one[0], format, median);
    std::snprintf(one[1], sizeof one[1], format, v.front());
    std::snprintf(one[2], sizeof one[2], format, v.back());
    return std::string(one[0]) + " [" + one[1] + "-" + one[2] + "]";
}

// The slope of y over x that one stray point cannot pull: the median of the slopes between every
// two points (Theil and Sen).
double Slope(const std::vector<double>& x, const std::vector<double>& y) {
    std::vector<double> slopes;
    for (std::size_t i = 0; i < x.size(); ++i) {
        for (std::size_t j = i + 1; j < x.size(); ++j) {
            if (x[j] != x[i]) {
                slopes.push_back((y[j] - y[i]) / (x[j] - x[i]));
            }
        }
    }
    if (slopes.empty()) {
        return 0;
    }
    std::nth_element(slopes.begin(), slopes.begin() + slopes.size() / 2, slopes.end());
    return slopes[slopes.size() / 2];
}

} // namespace

void PrintCosts(const StretchClock& clock, long moves) {
    const std::vector<Stretch>& all = clock.Stretches();
    if (all.empty()) {
        std::printf("  cost per move: not timed (a run of %ld moves or more is)\n",
                    kFirstStretch + kStretchMoves);
        return;
    }
    const bool replayed = all.front().replay.cpuUs > 0;
    std::printf("  cost per move (us), in stretches of %ld moves from move %ld, CPU time of the "
                "process and wall time;\n  each stretch against moves %ld-%ld replayed from a "
                "copy of the game kept at move %ld, before and after it:\n",
                kStretchMoves, kFirstStretch, kReplayFrom, kReplayFrom + kStretchMoves, kKeepAt);
    std::vector<long> edges{kFirstStretch};
    for (long e = 10000; e < moves; e = e < 25000 ? 25000 : e + 25000) {
        edges.push_back(e);
    }
    edges.push_back(moves);
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        std::vector<double> cpu, wall, ratio;
        for (const Stretch& s : all) {
            if (s.from >= edges[i] && s.from + kStretchMoves <= edges[i + 1]) {
                cpu.push_back(s.cost.cpuUs);
                wall.push_back(s.cost.wallUs);
                if (s.replay.cpuUs > 0) {
                    ratio.push_back(s.cost.cpuUs / s.replay.cpuUs);
                }
            }
        }
        if (cpu.empty()) {
            continue;
        }
        std::printf("    span %ld-%ld: %zu stretches, CPU %s, wall %s", edges[i], edges[i + 1],
                    cpu.size(), Spread(cpu, "%.1f").c_str(), Spread(wall, "%.1f").c_str());
        if (!ratio.empty()) {
            std::printf(", CPU to the replay %sx", Spread(ratio, "%.3f").c_str());
        }
        std::printf("\n");
    }
    std::vector<double> replayCpu, replayWall;
    for (const Cost& c : clock.Replays()) {
        if (c.cpuUs > 0) {
            replayCpu.push_back(c.cpuUs);
            replayWall.push_back(c.wallUs);
        }
    }
    if (replayed) {
        std::printf("    the replay, %zu times: CPU %s, wall %s\n", replayCpu.size(),
                    Spread(replayCpu, "%.1f").c_str(), Spread(replayWall, "%.1f").c_str());
    } else {
        std::printf("    not replayed (no copy of the game could be kept)\n");
    }
    // Flat and linear: the slope of each stretch's cost over the moves played, as a share of
    // the run's median a 10,000 moves.
    std::vector<double> at, cpu, ratio;
    for (const Stretch& s : all) {
        at.push_back(static_cast<double>(s.from));
        cpu.push_back(s.cost.cpuUs);
        if (replayed) {
            ratio.push_back(s.replay.cpuUs > 0 ? s.cost.cpuUs / s.replay.cpuUs : 1);
        }
    }
    std::vector<double> sorted = cpu;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    std::printf("    trend over %zu stretches (Theil-Sen), a 10,000 moves: CPU %+.2f%%", all.size(),
                Slope(at, cpu) * 1e4 / median * 100);
    if (replayed) {
        std::printf(", CPU to the replay %+.2f%%", Slope(at, ratio) * 1e4 * 100);
    }
    std::printf("\n");
}

} // namespace vantrel::soak
