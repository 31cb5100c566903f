// stretch_clock.h: the soak's cost per move, timed in stretches of 1,000 moves, CPU time and wall
// time, each stretch between two replays of one same reference stretch from a copy of the game
// kept early on (a forked process), so that the load of other programs falls on both alike.
// Between soak_main.cpp's move feed and its report.
#pragma once

#include <sys/types.h>

#include <vector>

namespace vantrel::soak {

struct Cost {
    double cpuUs = 0; // CPU time of the process, a move
    double wallUs = 0;
};

struct Stretch {
    long from = 0; // the stretch is moves from .. from + kStretchMoves
    Cost cost;
    Cost replay; // the reference stretch, the mean of its replays before and after this one
};

inline constexpr long kStretchMoves = 1000;
inline constexpr long kKeepAt = 1000;     // the copy of the game is kept at this move
inline constexpr long kReplayFrom = 1500; // the copy plays 500 moves untimed first (its pages)
inline constexpr long kFirstStretch = 2000;

class StretchClock {
  public:
    // Called by the feed before it queues move `played` of `moves`. In the soak it keeps the copy,
    // replays the reference and times the stretches; in a replaying copy it times the reference
    // and ends that process after it.
    void AtMove(long played, long moves);

    const std::vector<Stretch>& Stretches() const { return stretches_; }
    const std::vector<Cost>& Replays() const { return replays_; }
    double ReplaySeconds() const { return replaySeconds_; } // the soak waiting on the replays

  private:
    enum class Role { Soak, Replay };
    void Keep();
    Cost Replay();
    void Finish();

    Role role_ = Role::Soak;
    pid_t keeper_ = -1;
    int askFd_ = -1;    // the soak asks the keeper for a replay
    int answerFd_ = -1; // the replay's cost comes back
    bool timing_ = false;
    double cpu0_ = 0;
    double wall0_ = 0;
    std::vector<Stretch> stretches_;
    std::vector<Cost> replays_;
    double replaySeconds_ = 0;
};

// The cost per move in spans of the run (moves 2,000 to 10,000, then every 25,000): medians and
// ranges of their stretches, CPU and wall, and of each stretch's ratio to its replays; the
// replays themselves; the trend of the ratio along the run. Called by the soak's report.
void PrintCosts(const StretchClock& clock, long moves);

} // namespace vantrel::soak
