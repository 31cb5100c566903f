// queue_test.cpp: input that arrives while a move plays waits in the queue and is handled after
// the move, in the order it came, a few whole taps at most; a close goes ahead of it.
#include <gtest/gtest.h>

#include <vector>

#include <vantrel/host.h>
#include <vantrel/window.h>

#include "display/frame_painter.h"
#include "display/layout.h"
#include "game/frame_hooks.h"
#include "game/game_state.h"
#include "game/shell_state.h"
#include "shell_run.h"

using namespace shelltest;

namespace {

int framesShown = 0;
bool queued = false;
POINT origin = {0, 0};

vantrel::HostEvent Pen(vantrel::HostEvent::Kind kind, int clientX, int clientY) {
    vantrel::HostEvent e;
    e.kind = kind;
    e.x = origin.x + clientX;
    e.y = origin.y + clientY;
    return e;
}

// On the move's first frame the player taps two more gems: the window system queues the taps.
void ShowFrameAndQueueTaps() {
    ++framesShown;
    ShowFrame();
    if (!queued && GameState.swapOffset != NO_ANIMATION) {
        queued = true;
        using K = vantrel::HostEvent::Kind;
        vantrel::PostInput(Pen(K::PenDown, 15 + 30 * 5, 15 + 30 * 6));
        vantrel::PostInput(Pen(K::PenUp, 15 + 30 * 5, 15 + 30 * 6));
        vantrel::PostInput(Pen(K::PenDown, 15 + 30 * 6, 15 + 30 * 6));
        vantrel::PostInput(Pen(K::PenUp, 15 + 30 * 6, 15 + 30 * 6));
    }
}

TEST(QueueTest, PenInputDuringAMoveIsHandledAfterItInOrder) {
    ShellRun run(5);
    frameHooks.ShowFrame = ShowFrameAndQueueTaps;
    int framesAfterFirstMove = 0;
    int downsDone = 0;
    run.OnMessage([&](const LoggedMessage& m) {
        if (m.message == WM_LBUTTONDOWN && m.done && ++downsDone == 2) {
            framesAfterFirstMove = framesShown;
        }
    });
    run.Check([&] { origin = ClientOrigin(); });
    // A tap-tap swap of cells 0 and 1: at least the ten frames of the slide, and back if no run.
    run.ClientTap(15, 15);
    run.ClientTap(45, 15);
    EXPECT_EQ(run.Run(), 0);
    ASSERT_TRUE(queued);

    HWND main = nullptr;
    std::vector<const LoggedMessage*> pen;
    for (const LoggedMessage& m : run.Log()) {
        if (m.window == m.mainWindowThen && m.window != nullptr &&
            (m.message == WM_LBUTTONDOWN || m.message == WM_LBUTTONUP)) {
            main = m.window;
            pen.push_back(&m);
        }
    }
    ASSERT_NE(main, nullptr);
    // Before/after pairs of: our four client taps' messages, then the four queued ones.
    // Each message is done before the next begins: nothing ran inside the move's handler. The
    // taps queued during the move come right after it, before the script's next input.
    const LPARAM cell0 = MAKELPARAM(15, 15);
    const LPARAM cell1 = MAKELPARAM(45, 15);
    const LPARAM queued1 = MAKELPARAM(15 + 30 * 5, 15 + 30 * 6);
    const LPARAM queued2 = MAKELPARAM(15 + 30 * 6, 15 + 30 * 6);
    const std::pair<UINT, LPARAM> expected[] = {{WM_LBUTTONDOWN, cell0}, {WM_LBUTTONUP, cell0},
                                                {WM_LBUTTONDOWN, cell1}, {WM_LBUTTONDOWN, queued1},
                                                {WM_LBUTTONUP, queued1}, {WM_LBUTTONDOWN, queued2},
                                                {WM_LBUTTONUP, queued2}, {WM_LBUTTONUP, cell1}};
    ASSERT_EQ(pen.size(), 16u);
    for (std::size_t i = 0; i < pen.size(); i += 2) {
        SCOPED_TRACE(i / 2);
        EXPECT_FALSE(pen[i]->done);
        EXPECT_TRUE(pen[i + 1]->done);
        EXPECT_EQ(pen[i]->message, pen[i + 1]->message);
        EXPECT_EQ(pen[i]->message, expected[i / 2].first);
        EXPECT_EQ(pen[i]->lParam, expected[i / 2].second);
    }
    // And they made a second move: more frames came after the first move's end.
    EXPECT_GE(framesAfterFirstMove, 10);
    EXPECT_GT(framesShown, framesAfterFirstMove + 9);
}

// On the move's first frame the player taps 200 times on two neighbouring gems, then the program
// is closed: the window system queues it all.
std::vector<vantrel::HostEvent> closing;
void ShowFrameAndQueueABacklog() {
    ++framesShown;
    ShowFrame();
    if (!queued && GameState.swapOffset != NO_ANIMATION) {
        queued = true;
        using K = vantrel::HostEvent::Kind;
        for (int i = 0; i < 200; ++i) {
            const int x = 15 + 30 * (5 + i % 2);
            vantrel::PostInput(Pen(K::PenDown, x, 15 + 30 * 6));
            vantrel::PostInput(Pen(K::PenUp, x, 15 + 30 * 6));
        }
        for (const vantrel::HostEvent& e : closing) {
            vantrel::PostInput(e);
        }
    }
}

vantrel::HostEvent Key(vantrel::HostEvent::Kind kind, unsigned key) {
    vantrel::HostEvent e;
    e.kind = kind;
    e.virtualKey = key;
    e.control = true;
    return e;
}

// The system's close (a signal, the window manager's close button) is a posted message: it goes
// ahead of the backlog, once the move under way has played to its end. Ctrl+Q is the player's
// own key, the game's accelerator: it comes in its turn, after the few taps the queue kept.
TEST(QueueTest, AClosePassesA200TapBacklogAndCtrlQComesAfterAFewTaps) {
    using K = vantrel::HostEvent::Kind;
    vantrel::HostEvent close;
    close.kind = K::Close;
    const struct {
        const char* name;
        std::vector<vantrel::HostEvent> events;
        int tapsBefore; // queued taps that reach the board before the program ends
    } rows[] = {
        {"the system's close", {close}, 0},
        {"Ctrl+Q",
         {Key(K::KeyDown, VK_CONTROL), Key(K::KeyDown, 'Q'), Key(K::KeyUp, 'Q'),
          Key(K::KeyUp, VK_CONTROL)},
         4},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ShellRun run(5);
        framesShown = 0;
        queued = false;
        closing = row.events;
        frameHooks.ShowFrame = ShowFrameAndQueueABacklog;
        run.Check([&] { origin = ClientOrigin(); });
        run.ClientTap(15, 15);
        run.ClientTap(45, 15);
        run.Check([] { ADD_FAILURE() << "the program did not end before its next input"; });
        EXPECT_EQ(run.Run(), 0);
        ASSERT_TRUE(queued);
        int taps = 0;
        int firstMoveDone = -1;
        int closed = -1;
        for (std::size_t i = 0; i < run.Log().size(); ++i) {
            const LoggedMessage& m = run.Log()[i];
            if (m.window != m.mainWindowThen || m.window == nullptr) {
                continue;
            }
            if (m.message == WM_LBUTTONDOWN && !m.done && m.lParam != MAKELPARAM(15, 15) &&
                m.lParam != MAKELPARAM(45, 15)) {
                ++taps;
            }
            if (m.message == WM_LBUTTONDOWN && m.done && m.lParam == MAKELPARAM(45, 15)) {
                firstMoveDone = static_cast<int>(i);
            }
            if (m.message == WM_CLOSE && closed < 0) {
                closed = static_cast<int>(i);
            }
        }
        EXPECT_EQ(taps, row.tapsBefore);
        ASSERT_GE(firstMoveDone, 0);
        ASSERT_GT(closed, firstMoveDone); // the move under way played to its end first
    }
}

} // namespace
