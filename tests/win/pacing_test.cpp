// pacing_test.cpp: what the window system does once for every host: the pacing of presented
// frames, and the input queue (the close ahead of the input, pen moves collapsed, a bound in
// whole strokes and key presses, input posted from other threads handed out after what was
// waiting).
#include <gtest/gtest.h>

#include <array>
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

// One event taken out, as letters: D/M/U a pen press, move and release with its x, K/R a key
// press and release with its key's letter, C the close, F a bring-to-front request.
std::string Letters(const HostEvent& e) {
    switch (e.kind) {
    case Kind::PenDown:
        return "D" + std::to_string(e.x) + " ";
    case Kind::PenMove:
        return "M" + std::to_string(e.x) + " ";
    case Kind::PenUp:
        return "U" + std::to_string(e.x) + " ";
    case Kind::KeyDown:
        return std::string("K") + static_cast<char>(e.virtualKey) + " ";
    case Kind::KeyUp:
        return std::string("R") + static_cast<char>(e.virtualKey) + " ";
    case Kind::Close:
        return "C ";
    case Kind::BringToFront:
        return "F ";
    default:
        return "? ";
    }
}

// Plays a script of two-letter steps into a fresh queue, the letters as Letters' (T a tap: a
// press and its release; W a wake; P takes one event out, as the game does when it is free
// again), then takes out the rest: everything taken out, in its order.
std::string Play(const std::string& script) {
    InputQueue queue;
    std::string out;
    HostEvent e;
    for (std::size_t i = 0; i + 1 < script.size(); i += 3) {
        const char what = script[i];
        const char arg = script[i + 1];
        const int x = arg - '0';
        switch (what) {
        case 'T':
            queue.Push(Pen(Kind::PenDown, x, 1));
            queue.Push(Pen(Kind::PenUp, x, 1));
            break;
        case 'D':
            queue.Push(Pen(Kind::PenDown, x, 1));
            break;
        case 'M':
            queue.Push(Pen(Kind::PenMove, x, 1));
            break;
        case 'U':
            queue.Push(Pen(Kind::PenUp, x, 1));
            break;
        case 'K':
            queue.Push(Of(Kind::KeyDown, static_cast<unsigned>(arg)));
            break;
        case 'R':
            queue.Push(Of(Kind::KeyUp, static_cast<unsigned>(arg)));
            break;
        case 'C':
            queue.Push(Of(Kind::Close));
            break;
        case 'F':
            queue.Push(Of(Kind::BringToFront));
            break;
        case 'W':
            queue.Push(Of(Kind::Wake));
            break;
        case 'P':
            if (queue.Pop(e)) {
                out += Letters(e);
            }
            break;
        default:
            ADD_FAILURE() << "bad step " << what;
        }
    }
    while (queue.Pop(e)) {
        out += Letters(e);
    }
    return out;
}

// Input that comes while the game is busy: a close goes ahead of it all; pen and keys stay in
// their order, bounded to a few whole strokes and key presses, and what is dropped goes whole.
TEST(InputQueue, AClosePassesTheInputAndTheInputIsBoundedInWholeStrokesAndKeys) {
    static_assert(InputQueue::kMaxStrokes == 4 && InputQueue::kMaxKeyPresses == 4,
                  "the scripts below are written for four of each");
    const struct {
        const char* name;
        std::string script;
        std::string out;
    } rows[] = {
        {"a close goes ahead of the taps", "T1 T2 C_ ", "C D1 U1 D2 U2 "},
        {"one close is kept of many", "C_ T1 C_ C_ ", "C D1 U1 "},
        {"the fifth tap goes whole", "T1 T2 T3 T4 T5 ", "D1 U1 D2 U2 D3 U3 D4 U4 "},
        {"moves of a dropped stroke go with it", "T1 T2 T3 T4 D5 M6 M7 U8 ",
         "D1 U1 D2 U2 D3 U3 D4 U4 "},
        {"neighbouring moves merge", "D1 M2 M3 U4 ", "D1 M3 U4 "},
        {"a stroke under way when the game got busy keeps its release", "M2 U3 T4 ",
         "M2 U3 D4 U4 "},
        {"a release after a dropped stroke's comes", "T1 T2 T3 T4 T5 T6 Ka Ra ",
         "D1 U1 D2 U2 D3 U3 D4 U4 Ka Ra "},
        {"the fifth key press goes with its release", "Ka Ra Kb Rb Kc Rc Kd Rd Ke Re ",
         "Ka Ra Kb Rb Kc Rc Kd Rd "},
        {"a repeated press is dropped, its release is kept", "Ka Ka Ka Ka Ka Ka Ra ",
         "Ka Ka Ka Ka Ra "},
        {"a key held before the game got busy keeps its release", "Ra ", "Ra "},
        {"a press dropped with no room is dropped with its release", "Ka Kb Kc Kd Ke P_ Re ",
         "Ka Kb Kc Kd "},
        {"a press dropped, then its repeat kept once there is room: the release too",
         "Ka Kb Kc Kd Ke Ke P_ Ke Re ", "Ka Kb Kc Kd Ke Re "},
        {"a close once taken may come again", "C_ P_ T1 C_ ", "C C D1 U1 "},
        {"keys have room beyond a full stroke budget", "T1 T2 T3 T4 T5 Kq Rq ",
         "D1 U1 D2 U2 D3 U3 D4 U4 Kq Rq "},
        {"a wake is nothing to keep", "W_ T1 W_ ", "D1 U1 "},
        {"a close passes keys and requests too", "Ka F_ Ra C_ ", "C Ka F Ra "},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Play(row.script), row.out) << row.name;
    }
}

// A flood of every kind against a queue that is never drained: it stays within its bound, and
// every press it gives has its release after it.
TEST(InputQueue, AFloodStaysBoundedAndEveryPressHasItsRelease) {
    InputQueue queue;
    queue.Push(Pen(Kind::PenDown, 9, 9)); // a stroke begun before the flood
    for (int i = 0; i < 20000; ++i) {
        const Kind kinds[] = {Kind::PenMove, Kind::PenUp,   Kind::PenDown,      Kind::PenMove,
                              Kind::KeyDown, Kind::KeyDown, Kind::KeyUp,        Kind::Close,
                              Kind::Wake,    Kind::PenUp,   Kind::BringToFront, Kind::PenDown};
        HostEvent e = Of(kinds[i % 12], 0x41 + static_cast<unsigned>(i / 12 % 26));
        e.x = i;
        queue.Push(e);
        ASSERT_LE(queue.Size(), InputQueue::kMaxHeld);
    }
    int pen = 0;
    std::array<int, 256> keys{};
    HostEvent e;
    while (queue.Pop(e)) {
        pen += e.kind == Kind::PenDown ? 1 : e.kind == Kind::PenUp ? -1 : 0;
        EXPECT_LE(pen, 1);
        if (e.kind == Kind::KeyDown) {
            keys[e.virtualKey] = 1;
        } else if (e.kind == Kind::KeyUp) {
            keys[e.virtualKey] = 0;
        }
    }
    EXPECT_EQ(pen, 0);
    for (int held : keys) {
        EXPECT_EQ(held, 0);
    }
}

// What a page's status reports of the queue: its events and strokes, presses with no release
// after them (the last apart) and whether the last press is still open.
TEST(InputQueue, BacklogCountsPressesWithoutTheirRelease) {
    const struct {
        std::vector<HostEvent> events;
        std::size_t strokes;
        std::size_t unreleased;
        bool lastOpen;
    } rows[] = {
        {{}, 0, 0, false},
        {{Pen(Kind::PenDown, 1, 1), Pen(Kind::PenUp, 1, 1)}, 1, 0, false},
        {{Pen(Kind::PenDown, 1, 1), Pen(Kind::PenMove, 2, 2)}, 1, 0, true},
        {{Pen(Kind::PenDown, 1, 1), Pen(Kind::PenDown, 2, 2), Pen(Kind::PenUp, 2, 2)}, 2, 1, false},
        {{Pen(Kind::PenUp, 1, 1), KeyEvent(0x41), Pen(Kind::PenDown, 3, 3)}, 1, 0, true},
    };
    for (const auto& row : rows) {
        InputQueue queue;
        for (const HostEvent& e : row.events) {
            queue.Push(e);
        }
        const InputBacklog backlog = queue.Backlog();
        EXPECT_EQ(backlog.events, row.events.size());
        EXPECT_EQ(backlog.strokes, row.strokes);
        EXPECT_EQ(backlog.unreleased, row.unreleased);
        EXPECT_EQ(backlog.lastPressOpen, row.lastOpen);
        EXPECT_EQ(backlog.limit, InputQueue::kMaxHeld);
        EXPECT_EQ(backlog.strokeLimit, InputQueue::kMaxStrokes);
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
