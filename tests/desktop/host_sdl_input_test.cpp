// host_sdl_input_test.cpp: the desktop pointer as a stylus (no hover, no pen on the margin, moves
// only to new pixels, lifts on the border) and the queue that holds input while a move plays.
#include "hosts/host_sdl_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel::sdl {
namespace {

using Kind = HostEvent::Kind;

// A window of 500 x 700 points at factor 2: the picture starts at (10, 28).
Layout Window() {
    return ComputeLayout(500, 700, 500, 700);
}

// One pointer action: 'd' press, 'm' motion, 'u' release, at window points.
struct Action {
    char what;
    int x, y;
};

// Plays the actions and writes the pen events they make as "D x y", "M x y", "U x y".
std::string Play(const std::vector<Action>& actions) {
    Stylus stylus;
    Layout layout = Window();
    std::string out;
    for (const Action& a : actions) {
        HostEvent e;
        bool made = a.what == 'd'   ? stylus.Press(layout, a.x, a.y, e)
                    : a.what == 'm' ? stylus.Motion(layout, a.x, a.y, e)
                                    : stylus.Release(layout, a.x, a.y, e);
        if (made) {
            char kind = e.kind == Kind::PenDown ? 'D' : e.kind == Kind::PenMove ? 'M' : 'U';
            out +=
                std::string(1, kind) + " " + std::to_string(e.x) + " " + std::to_string(e.y) + "; ";
        }
    }
    return out;
}

TEST(Stylus, MakesPenEventsOnlyWhileHeldOnThePicture) {
    struct Case {
        const char* name;
        std::vector<Action> actions;
        const char* events;
    };
    const Case cases[] = {
        {"a tap", {{'d', 110, 128}, {'u', 110, 128}}, "D 50 50; U 50 50; "},
        {"hover makes nothing", {{'m', 100, 100}, {'m', 200, 200}, {'u', 200, 200}}, ""},
        {"a drag",
         {{'d', 10, 28}, {'m', 40, 28}, {'m', 70, 28}, {'u', 70, 28}},
         "D 0 0; M 15 0; M 30 0; U 30 0; "},
        {"moves within one pixel are one",
         {{'d', 10, 28}, {'m', 11, 29}, {'m', 12, 28}, {'u', 13, 29}},
         "D 0 0; M 1 0; U 1 0; "},
        {"a press on the margin is no pen", {{'d', 5, 100}, {'m', 100, 100}, {'u', 100, 100}}, ""},
        {"leaving the picture keeps to its border",
         {{'d', 20, 100}, {'m', -50, 100}, {'m', 2000, -9}, {'u', 2000, 2000}},
         "D 5 36; M 0 36; M 239 0; U 239 321; "},
        {"a second press while held is not another pen",
         {{'d', 20, 100}, {'d', 200, 200}, {'u', 20, 100}},
         "D 5 36; U 5 36; "},
        {"after a lift the next press starts again",
         {{'d', 20, 100}, {'u', 20, 100}, {'m', 30, 100}, {'d', 30, 100}, {'u', 30, 100}},
         "D 5 36; U 5 36; D 10 36; U 10 36; "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Play(c.actions), c.events) << c.name;
    }
}

HostEvent Pen(Kind kind, int x, int y) {
    HostEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    return e;
}

HostEvent KeyEvent(unsigned key) {
    HostEvent e;
    e.kind = Kind::KeyDown;
    e.virtualKey = key;
    return e;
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

} // namespace
} // namespace vantrel::sdl
