// uncovered_test.cpp: a gem selected, then the About box or the Tools menu over it and gone
// again. The window system asks the main window to repaint what the box or the menu uncovered,
// so the gem comes back drawn plainly, its selection still in force; the tap or key that closes
// the menu does nothing else.
#include <gtest/gtest.h>

#include <cstring>

#include <vantrel/host.h>
#include <vantrel/window.h>

#include "display/frame_painter.h"
#include "display/layout.h"
#include "game/frame_hooks.h"
#include "game/game_state.h"
#include "shell/commands.h"
#include "game/shell_state.h"
#include "shell_run.h"

using namespace shelltest;
using K = vantrel::HostEvent::Kind;

namespace {

// Cell 56 (row 7, column 0) lies under the Tools popup; cell 57 is its neighbour.
constexpr int kSelected = 56;
constexpr int kNeighbour = 57;
constexpr POINT kTools{20, 309}; // screen pixels

int swapFrames = 0;
void CountingShowFrame() {
    swapFrames += GameState.swapOffset != NO_ANIMATION ? 1 : 0;
    ShowFrame();
}

enum class Opener { CtrlA, AboutCommand, Tools };
enum class Closer { Done, Tap, Escape };

struct Case {
    const char* name;
    Opener open;
    Closer closer;
    POINT tap; // screen pixels, for Closer::Tap
};

// The screen's and the back buffer's picture of the cell: the plain gem?
bool PlainOnScreen(int cell) {
    int sw = 0;
    int sh = 0;
    std::vector<std::uint32_t> strip = SurfacePixels(ShellState.tileStripSurface, sw, sh);
    POINT origin = ClientOrigin();
    return SameBlock(Screen(), origin.x + CellLeft(cell), origin.y + CellTop(cell), strip, sw,
                     GemLeftInStrip(GameState.Board[cell]), STRIP_GEM_ROW_TOP, CELL_SIZE,
                     CELL_SIZE);
}

bool PlainInBackBuffer(int cell) {
    int sw = 0;
    int sh = 0;
    std::vector<std::uint32_t> strip = SurfacePixels(ShellState.tileStripSurface, sw, sh);
    int bw = 0;
    int bh = 0;
    std::vector<std::uint32_t> back = SurfacePixels(ShellState.backBufferSurface, bw, bh);
    for (int y = 0; y < CELL_SIZE; ++y) {
        for (int x = 0; x < CELL_SIZE; ++x) {
            std::size_t b = static_cast<std::size_t>(CellTop(cell) + y) * bw + CellLeft(cell) + x;
            std::size_t s = static_cast<std::size_t>(STRIP_GEM_ROW_TOP + y) * sw +
                            GemLeftInStrip(GameState.Board[cell]) + x;
            if (b >= back.size() || s >= strip.size() || back[b] != strip[s]) {
                return false;
            }
        }
    }
    return true;
}

class UncoveredTest : public ::testing::TestWithParam<Case> {};

TEST_P(UncoveredTest, TheGemComesBackPlainAndStaysSelected) {
    const Case& c = GetParam();
    ShellRun run(11);
    frameHooks.ShowFrame = CountingShowFrame;
    swapFrames = 0;
    POINT origin{0, 26};
    auto tapCell = [&](int cell) {
        run.PenTap(origin.x + CellLeft(cell) + 15, origin.y + CellTop(cell) + 15);
    };
    tapCell(kSelected);
    run.Check([&] {
        ASSERT_EQ(ClientOrigin().y, origin.y);
        ASSERT_EQ(GameState.firstCell, kSelected);
        EXPECT_FALSE(PlainOnScreen(kSelected)) << "the selection shows inverted";
        EXPECT_FALSE(PlainInBackBuffer(kSelected));
    });
    switch (c.open) {
    case Opener::CtrlA:
        run.Key('A', true);
        break;
    case Opener::AboutCommand:
        run.Command(CMD_ABOUT);
        break;
    case Opener::Tools:
        run.PenTap(kTools.x, kTools.y);
        break;
    }
    GameStateRecord before = {};
    std::size_t mark = 0;
    run.Check([&] {
        EXPECT_EQ(vantrel::LiveWindows(), 3u) << "the box or the menu is up";
        before = GameState;
        mark = run.Log().size();
    });
    switch (c.closer) {
    case Closer::Done:
        run.PenTap(vantrel::DoneButtonPoint().x, vantrel::DoneButtonPoint().y);
        break;
    case Closer::Tap:
        run.PenTap(c.tap.x, c.tap.y);
        break;
    case Closer::Escape:
        run.Key(0x1B, false);
        break;
    }
    run.Check([&] {
        EXPECT_EQ(vantrel::LiveWindows(), 2u) << "the box or the menu is gone";
        HWND main = ShellState.mainWindow;
        EXPECT_GE(run.Find(main, WM_PAINT, true, mark), 0) << "no repaint followed";
        EXPECT_EQ(run.Find(main, WM_LBUTTONDOWN, false, mark), -1) << "the tap reached the game";
        EXPECT_EQ(std::memcmp(&before, &GameState, sizeof(GameState)), 0);
        EXPECT_EQ(GameState.firstCell, kSelected);
        EXPECT_TRUE(PlainInBackBuffer(kSelected));
        EXPECT_TRUE(PlainOnScreen(kSelected));
        EXPECT_EQ(swapFrames, 0);
    });
    tapCell(kNeighbour);
    bool reached = false;
    run.Check([&] {
        reached = true;
        EXPECT_GT(swapFrames, 0) << "the tap on the neighbour did not swap";
        EXPECT_EQ(GameState.firstCell, NO_CELL);
    });
    EXPECT_EQ(run.Run(), 0);
    EXPECT_TRUE(reached);
}

INSTANTIATE_TEST_SUITE_P(
    Closers, UncoveredTest,
    ::testing::Values(Case{"AboutByCtrlA", Opener::CtrlA, Closer::Done, {}},
                      Case{"AboutByCommand", Opener::AboutCommand, Closer::Done, {}},
                      Case{"MenuByTapOnTheTopBar", Opener::Tools, Closer::Tap, {100, 10}},
                      Case{"MenuByTapOnTheBoard", Opener::Tools, Closer::Tap, {200, 100}},
                      Case{"MenuByTapOnTheStatusRow", Opener::Tools, Closer::Tap, {200, 281}},
                      Case{"MenuByTapOnTheBarBesideTools", Opener::Tools, Closer::Tap, {200, 309}},
                      Case{"MenuBySecondTapOnTools", Opener::Tools, Closer::Tap, kTools},
                      Case{"MenuByEscape", Opener::Tools, Closer::Escape, {}}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// While the menu is open it takes the keys: Ctrl+A opens no box beneath it, and Escape, which
// closes it, reaches no window either.
TEST(UncoveredMenuTest, AnOpenMenuTakesTheKeys) {
    ShellRun run(11);
    int dialogs = 0;
    run.OnMessage(
        [&](const LoggedMessage& m) { dialogs += m.message == WM_INITDIALOG && !m.done ? 1 : 0; });
    run.PenTap(kTools.x, kTools.y);
    std::size_t mark = 0;
    run.Check([&] { mark = run.Log().size(); });
    run.Key('A', true);
    run.Check([&] {
        EXPECT_EQ(dialogs, 0) << "Ctrl+A opened the box under the menu";
        EXPECT_EQ(vantrel::LiveWindows(), 3u) << "the menu is still open";
    });
    run.Key(0x1B, false);
    run.Check([&] {
        EXPECT_EQ(vantrel::LiveWindows(), 2u) << "Escape did not close the menu";
        EXPECT_EQ(run.Find(nullptr, WM_KEYDOWN, false, mark), -1);
        EXPECT_EQ(run.Find(nullptr, WM_COMMAND, false, mark), -1);
    });
    // With the menu gone, Ctrl+A works again.
    run.Key('A', true);
    run.Check([&] { EXPECT_EQ(dialogs, 1); });
    POINT done = vantrel::DoneButtonPoint();
    run.PenTap(done.x, done.y);
    EXPECT_EQ(run.Run(), 0);
}

} // namespace
