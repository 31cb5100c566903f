// replay_host_test.cpp: the desktop window's replay of an events file (app/replay_host.h) over a
// window host that gives a fixed list of events: the script's events come whenever the game is
// idle, the player's pen and keys are dropped until the script is over, the window's own events
// (a close) go through, and afterwards everything is the window's.
#include "app/replay_host.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace vantrel {
namespace {

using Kind = HostEvent::Kind;

HostEvent Of(Kind kind, int x = 0) {
    HostEvent e;
    e.kind = kind;
    e.x = x;
    return e;
}

// Gives its queued events one a call, whatever the deadline; false once they are gone.
class ListWindow final : public Host {
  public:
    std::deque<HostEvent> queued;
    std::vector<double> deadlines;

    bool Open(std::string&) override { return true; }
    void SetTitle(const std::u16string&) override {}
    void SetIcon(int, int, const std::uint32_t*) override {}
    void Present(const std::uint32_t*, int, const RECT&) override {}
    bool WaitInput(HostEvent& event, double deadlineMs) override {
        deadlines.push_back(deadlineMs);
        if (queued.empty()) {
            return false;
        }
        event = queued.front();
        queued.pop_front();
        return true;
    }
    std::uint32_t NowMs() override { return 1000; }
    double FramePeriodMs() override { return 16.667; }
    void BringToFront() override {}
    void Close() override {}
    void Wake() override {}
};

struct Replay {
    ListWindow window;
    std::deque<HostEvent> script;
    int ended = 0;
    ReplayHost host{window,
                    [this](HostEvent& e) {
                        if (script.empty()) {
                            return false;
                        }
                        e = script.front();
                        script.pop_front();
                        return true;
                    },
                    [this] { ++ended; }};
};

TEST(ReplayHostTest, TheScriptPlaysWhenIdleAndThePlayersInputIsDropped) {
    Replay r;
    r.script = {Of(Kind::PenDown, 1), Of(Kind::PenUp, 1)};
    r.window.queued = {Of(Kind::PenDown, 9), Of(Kind::KeyDown, 9), Of(Kind::Close, 9)};
    HostEvent e;
    // The window's close goes through; the player's pen and key before it are dropped.
    ASSERT_TRUE(r.host.WaitInput(e, kNoDeadline));
    EXPECT_EQ(e.kind, Kind::Close);
    EXPECT_EQ(r.window.deadlines.back(), 1000) << "the window is only looked at, not waited on";
    ASSERT_TRUE(r.host.WaitInput(e, kNoDeadline));
    EXPECT_EQ(e.kind, Kind::PenDown);
    EXPECT_EQ(e.x, 1);
    ASSERT_TRUE(r.host.WaitInput(e, kNoDeadline));
    EXPECT_EQ(e.kind, Kind::PenUp);
    EXPECT_EQ(r.ended, 0);
    EXPECT_TRUE(r.host.Replaying());
}

TEST(ReplayHostTest, AHeldFrameServesTheWindowAndDropsThePlayersInput) {
    Replay r;
    r.script = {Of(Kind::PenDown, 1)};
    r.window.queued = {Of(Kind::PenMove, 9), Of(Kind::Wake), Of(Kind::PenUp, 9)};
    HostEvent e;
    ASSERT_TRUE(r.host.WaitInput(e, 1016));
    EXPECT_EQ(e.kind, Kind::Wake);
    EXPECT_EQ(r.window.deadlines.back(), 1016) << "the frame's own deadline";
    EXPECT_FALSE(r.host.WaitInput(e, 1016))
        << "the player's pen-up is dropped, then the frame is due";
    EXPECT_EQ(r.script.size(), 1u) << "the script waits for the game to be idle";
}

TEST(ReplayHostTest, OnceTheScriptIsOverThePlayerPlaysOn) {
    Replay r;
    r.script = {Of(Kind::PenDown, 1)};
    HostEvent e;
    ASSERT_TRUE(r.host.WaitInput(e, kNoDeadline));
    EXPECT_EQ(e.x, 1);
    r.window.queued = {Of(Kind::PenDown, 9)};
    // The window is looked at first (the player's pen still dropped), then the script is over.
    EXPECT_FALSE(r.host.WaitInput(e, kNoDeadline));
    EXPECT_EQ(r.ended, 1);
    EXPECT_FALSE(r.host.Replaying());
    r.window.queued = {Of(Kind::PenDown, 9), Of(Kind::KeyUp, 9)};
    ASSERT_TRUE(r.host.WaitInput(e, kNoDeadline));
    EXPECT_EQ(e.kind, Kind::PenDown);
    EXPECT_EQ(r.window.deadlines.back(), kNoDeadline) << "an idle wait is the window's own again";
    ASSERT_TRUE(r.host.WaitInput(e, 1016));
    EXPECT_EQ(e.kind, Kind::KeyUp);
    EXPECT_FALSE(r.host.WaitInput(e, kNoDeadline));
    EXPECT_EQ(r.ended, 1) << "told once";
}

} // namespace
} // namespace vantrel
