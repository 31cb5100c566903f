// pacing_test.cpp: what the window system does once for every host: the pacing of presented
// frames, and the input queue (pen moves collapsed, a bound that drops only moves, input posted
// from other threads handed out after what was waiting).
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include <vantrel/window.h>

#include "host_events.h"
#include "win/frame_pacer.h"
#include "win/input_queue.h"

namespace vantrel::win {
namespace {

using Kind = HostEvent::Kind;

using hostevents::Pen;

HostEvent KeyEvent(unsigned key) {
    return hostevents::Key(Kind::KeyDown, key);
}

TEST(FramePacer, HoldsEachFrameOnePeriodFromWhenThePreviousWasDue) {
    const double period = 1000.0 / 60;
    FramePacer pacer;
    EXPECT_DOUBLE_EQ(pacer.ShowAt(period, 500), 500); // the first frame after idle goes at once
    pacer.Shown(period, 500);
    EXPECT_DOUBLE_EQ(pacer.ShowAt(period, 503),
                     500 + period); // drawn quickly: waits out the period
    pacer.Shown(period, 500 + period);
    // Drawing took a little of the next period: still due on the beat, no drift.
    EXPECT_DOUBLE_EQ(pacer.ShowAt(period, 500 + period + 10), 500 + 2 * period);
    pacer.Shown(period, 500 + 2 * period);
    // A frame that comes late goes at once, and the beat restarts from it.
    EXPECT_DOUBLE_EQ(pacer.ShowAt(period, 600), 600);
    pacer.Shown(period, 600);
    EXPECT_DOUBLE_EQ(pacer.ShowAt(period, 601), 600 + period);
    // One late by less than a period goes at once and keeps the beat, so the next catches up.
    pacer.Shown(period, 600 + period);
    EXPECT_DOUBLE_EQ(pacer.ShowAt(period, 640), 640); // due at 633.3
    pacer.Shown(period, 640);
    EXPECT_DOUBLE_EQ(pacer.ShowAt(period, 641), 600 + 3 * period);
    // After a long idle the next frame goes at once.
    EXPECT_DOUBLE_EQ(pacer.ShowAt(period, 10000), 10000);
}

TEST(FramePacer, SixtyFramesDrawnInstantlyTakeSixtyPeriods) {
    const double period = 1000.0 / 60;
    FramePacer pacer;
    double now = 0;
    double first = 0;
    for (int i = 0; i < 61; ++i) {
        double at = pacer.ShowAt(period, now);
        if (i == 0) {
            first = at;
        }
        pacer.Shown(period, at);
        now = at + 0.3; // drawing and showing take a little time
    }
    EXPECT_NEAR(now - 0.3 - first, 1000.0, 1e-6);
}

TEST(FramePacer, AZeroPeriodNeverWaits) {
    const double period = 0;
    FramePacer pacer;
    pacer.Shown(period, 100);
    EXPECT_DOUBLE_EQ(pacer.ShowAt(period, 100), 100);
    pacer.Shown(period, 100);
    EXPECT_DOUBLE_EQ(pacer.ShowAt(period, 100.01), 100.01);
}

TEST(InputQueue, KeepsOrderAndMergesOnlyNeighbouringMoves) {
    InputQueue queue;
    queue.Push(Pen(Kind::PenDown, 1, 1));
    queue.Push(Pen(Kind::PenMove, 2, 2));
    queue.Push(Pen(Kind::PenMove, 3, 3)); // merges with the move before
    queue.Push(KeyEvent(0x41));
    queue.Push(Pen(Kind::PenMove, 4, 4)); // a key between: kept apart
    queue.Push(Pen(Kind::PenUp, 4, 4));
    queue.Push(Pen(Kind::PenMove, 5, 5)); // nothing to merge across a lift
    ASSERT_EQ(queue.Size(), 6u);
    const HostEvent want[] = {Pen(Kind::PenDown, 1, 1), Pen(Kind::PenMove, 3, 3),
                              KeyEvent(0x41),           Pen(Kind::PenMove, 4, 4),
                              Pen(Kind::PenUp, 4, 4),   Pen(Kind::PenMove, 5, 5)};
    for (const HostEvent& w : want) {
        HostEvent got;
        ASSERT_TRUE(queue.Pop(got));
        EXPECT_EQ(got.kind, w.kind);
        EXPECT_EQ(got.x, w.x);
        EXPECT_EQ(got.y, w.y);
        EXPECT_EQ(got.virtualKey, w.virtualKey);
    }
    HostEvent none;
    EXPECT_FALSE(queue.Pop(none));
    EXPECT_TRUE(queue.Empty());
}

HostEvent Of(Kind kind, unsigned key = 0) {
    HostEvent e;
    e.kind = kind;
    e.virtualKey = key;
    return e;
}

TEST(InputQueue, WhenFullDropsWholeStrokesAndKeysButNeverAReleaseOfAQueuedPress) {
    InputQueue queue;
    queue.Push(Pen(Kind::PenDown, 9, 9)); // a stroke begun before the queue fills
    for (std::size_t i = 1; i < InputQueue::kMaxEvents; ++i) {
        queue.Push(KeyEvent(0x41));
    }
    ASSERT_EQ(queue.Size(), InputQueue::kMaxEvents);
    // Full: the begun stroke's release is kept; a new stroke is dropped whole, press, moves and
    // release; a key press with its release; one close is kept, a second is not.
    const struct {
        HostEvent event;
        bool kept;
    } rows[] = {
        {Pen(Kind::PenMove, 9, 10), false}, {Pen(Kind::PenUp, 9, 10), true},
        {Pen(Kind::PenDown, 2, 2), false},  {Pen(Kind::PenMove, 3, 3), false},
        {Pen(Kind::PenUp, 3, 3), false},    {Of(Kind::KeyDown, 0x51), false},
        {Of(Kind::KeyUp, 0x51), false},     {Of(Kind::Close), true},
        {Of(Kind::Close), false},           {Of(Kind::Wake), false},
    };
    std::size_t expected = queue.Size();
    for (const auto& row : rows) {
        queue.Push(row.event);
        expected += row.kept ? 1 : 0;
        EXPECT_EQ(queue.Size(), expected) << static_cast<int>(row.event.kind);
    }
    EXPECT_LE(queue.Size(), InputQueue::kMaxHeld);
    // Every press taken out has its release behind it.
    int held = 0;
    HostEvent e;
    while (queue.Pop(e)) {
        held += e.kind == Kind::PenDown ? 1 : e.kind == Kind::PenUp ? -1 : 0;
        EXPECT_GE(held, 0);
        EXPECT_LE(held, 1);
    }
    EXPECT_EQ(held, 0);
    // With room again, strokes and keys come through as before.
    queue.Push(Pen(Kind::PenDown, 4, 4));
    queue.Push(Pen(Kind::PenUp, 4, 4));
    queue.Push(Of(Kind::KeyDown, 0x51));
    queue.Push(Of(Kind::KeyUp, 0x51));
    EXPECT_EQ(queue.Size(), 4u);
}

// What a page's status reports of the queue: its events, presses with no release after them
// (the last apart) and whether the last press is still open.
TEST(InputQueue, BacklogCountsPressesWithoutTheirRelease) {
    const struct {
        std::vector<HostEvent> events;
        std::size_t unreleased;
        bool lastOpen;
    } rows[] = {
        {{}, 0, false},
        {{Pen(Kind::PenDown, 1, 1), Pen(Kind::PenUp, 1, 1)}, 0, false},
        {{Pen(Kind::PenDown, 1, 1), Pen(Kind::PenMove, 2, 2)}, 0, true},
        {{Pen(Kind::PenDown, 1, 1), Pen(Kind::PenDown, 2, 2), Pen(Kind::PenUp, 2, 2)}, 1, false},
        {{Pen(Kind::PenUp, 1, 1), KeyEvent(0x41), Pen(Kind::PenDown, 3, 3)}, 0, true},
    };
    for (const auto& row : rows) {
        InputQueue queue;
        for (const HostEvent& e : row.events) {
            queue.Push(e);
        }
        const InputBacklog backlog = queue.Backlog();
        EXPECT_EQ(backlog.events, row.events.size());
        EXPECT_EQ(backlog.unreleased, row.unreleased);
        EXPECT_EQ(backlog.lastPressOpen, row.lastOpen);
        EXPECT_EQ(backlog.limit, InputQueue::kMaxEvents);
    }
}

TEST(PostInput, ComesFromAnyThreadAfterWhatWaitsAndWakesTheHost) {
    ClearInput();
    auto host = MakeHeadlessHost(nullptr, 5000);
    SetHost(host.get());
    QueueInput(Pen(Kind::PenDown, 1, 1));
    std::thread poster([] { PostInput(KeyEvent(0x41)); });
    poster.join();
    HostEvent e;
    ASSERT_TRUE(TakeInput(e));
    EXPECT_EQ(e.kind, Kind::PenDown);
    ASSERT_TRUE(TakeInput(e));
    EXPECT_EQ(e.kind, Kind::KeyDown);
    EXPECT_FALSE(TakeInput(e));
    // The host's next wait ends at once, with a Wake, not after its idle wait.
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(host->WaitInput(e, kNoDeadline));
    EXPECT_EQ(e.kind, Kind::Wake);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    SetHost(nullptr);
}

} // namespace
} // namespace vantrel::win
