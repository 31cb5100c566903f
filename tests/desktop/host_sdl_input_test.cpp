// host_sdl_input_test.cpp: the desktop pointer as a stylus (no hover, no pen on the margin, moves
// only to new pixels, lifts on the border) and the queue that holds input while a move plays.
#include "hosts/sdl/window_model.h"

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

} // namespace
} // namespace vantrel::sdl
