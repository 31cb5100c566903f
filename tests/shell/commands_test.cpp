// commands_test.cpp: Exit, About and Reset through AppMain, reached from the menu bar (pen taps
// on "Tools" and its items), from WM_COMMAND and WM_SYSCOMMAND, and from the accelerators alike.
#include <gtest/gtest.h>

#include <cstring>

#include <vantrel/crt.h>
#include <vantrel/host.h>
#include <vantrel/window.h>

#include "display/layout.h"
#include "game/game_state.h"
#include "shell/commands.h"
#include "shell/main_window.h"
#include "game/shell_state.h"
#include "shell_run.h"

using namespace shelltest;

namespace {

enum class Route { Command, SysCommand, AcceleratorStyle, Key, Menu };

// How each route asks for the command `id` (the key's letter for Route::Key).
void Ask(ShellRun& run, Route route, WORD id, char letter, const char16_t* item) {
    switch (route) {
    case Route::Command:
        run.Command(id);
        break;
    case Route::SysCommand:
        run.Post(WM_SYSCOMMAND, MAKEWPARAM(id, 0x1234), 0);
        break;
    case Route::AcceleratorStyle:
        run.Command(MAKEWPARAM(id, 1));
        break;
    case Route::Key:
        run.Key(letter, true);
        break;
    case Route::Menu:
        TapMenuItem(run, item);
        break;
    }
}

struct ExitCase {
    const char* name;
    Route route;
    WORD id;
    char letter;
};

class ExitTest : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ExitTest, DeactivatesClosesAndEndsWithZero) {
    ShellRun run;
    HWND main = nullptr;
    run.Check([&] { main = ShellState.mainWindow; });
    Ask(run, GetParam().route, GetParam().id, GetParam().letter, u"Exit");
    bool fedAfterExit = false;
    run.Check([&] { fedAfterExit = true; });
    EXPECT_EQ(run.Run(), 0);
    EXPECT_FALSE(fedAfterExit) << "the loop went on after the exit";
    // The command reached the window through the route under test, then the exit sequence ran.
    UINT message = GetParam().route == Route::SysCommand ? WM_SYSCOMMAND : WM_COMMAND;
    int command = run.Find(main, message);
    ASSERT_GE(command, 0);
    WORD expectedId = GetParam().route == Route::Key    ? WORD(IDOK)
                      : GetParam().route == Route::Menu ? WORD(CMD_EXIT)
                                                        : GetParam().id;
    EXPECT_EQ(LOWORD(run.Log()[command].wParam), expectedId);
    int activate = run.Find(main, WM_ACTIVATE, false, command);
    ASSERT_GE(activate, 0);
    EXPECT_EQ(run.Log()[activate].wParam, static_cast<WPARAM>(WA_INACTIVE));
    EXPECT_EQ(run.Log()[activate].lParam, reinterpret_cast<LPARAM>(main));
    int close = run.Find(main, WM_CLOSE, false, activate);
    ASSERT_GT(close, activate);
    EXPECT_GT(run.Find(main, WM_DESTROY, false, close), close);
    EXPECT_FALSE(IsWindow(main));
    // A key of the table became the command and was not dispatched as a key as well.
    for (const LoggedMessage& m : run.Log()) {
        EXPECT_FALSE(m.message == WM_KEYDOWN && m.wParam == 'Q') << "Ctrl+Q reached the window";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Routes, ExitTest,
    ::testing::Values(ExitCase{"ExitCommand", Route::Command, CMD_EXIT, 0},
                      ExitCase{"OkCommand", Route::Command, IDOK, 0},
                      ExitCase{"ExitAsSystemCommand", Route::SysCommand, CMD_EXIT, 0},
                      ExitCase{"OkAsSystemCommand", Route::SysCommand, IDOK, 0},
                      ExitCase{"ExitFromAccelerator", Route::AcceleratorStyle, CMD_EXIT, 0},
                      ExitCase{"CtrlQ", Route::Key, 0, 'Q'},
                      ExitCase{"MenuExit", Route::Menu, 0, 0}),
    [](const ::testing::TestParamInfo<ExitCase>& info) { return info.param.name; });

struct AboutCase {
    const char* name;
    Route route;
};

class AboutTest : public ::testing::TestWithParam<AboutCase> {};

// While the box is up its modal loop takes the input: the accelerators do nothing, the game does
// not change, and only Done (IDOK) ends the box.
TEST_P(AboutTest, BoxComesUpIgnoresTheAcceleratorsAndGoesWithDone) {
    ShellRun run;
    HWND dialog = nullptr;
    int dialogs = 0;
    GameStateRecord before = {};
    run.OnMessage([&](const LoggedMessage& m) {
        if (m.message == WM_INITDIALOG && !m.done) {
            dialog = m.window;
            ++dialogs;
        }
    });
    run.Check([&] { before = GameState; });
    Ask(run, GetParam().route, CMD_ABOUT, 'A', u"About");
    run.Check([&] {
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(IsWindow(dialog));
    });
    run.Key('A', true);
    run.Key('Q', true);
    run.Check([&] {
        EXPECT_EQ(dialogs, 1) << "Ctrl+A opened a second box";
        EXPECT_TRUE(IsWindow(dialog));
        EXPECT_TRUE(IsWindow(ShellState.mainWindow)) << "Ctrl+Q left the game";
        EXPECT_EQ(std::memcmp(&before, &GameState, sizeof(GameState)), 0);
        // A command other than IDOK leaves the box up.
        EXPECT_EQ(AboutDialogProc(dialog, WM_COMMAND, IDCANCEL, 0), 0);
        EXPECT_TRUE(IsWindow(dialog));
    });
    TapDoneButton(run);
    run.Check([&] {
        EXPECT_FALSE(IsWindow(dialog)) << "Done did not end the box";
        EXPECT_TRUE(IsWindow(ShellState.mainWindow));
    });
    // The loop is the main one again: its accelerator works.
    run.Key('Q', true);
    EXPECT_EQ(run.Run(), 0);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(run.Find(nullptr, WM_CLOSE) >= 0, true);
    // Ctrl+A became the command alone: the main window never saw it as a key.
    for (const LoggedMessage& m : run.Log()) {
        EXPECT_FALSE(m.message == WM_KEYDOWN && m.wParam == 'A' && m.window == m.mainWindowThen)
            << "Ctrl+A was dispatched to the main window as a key";
    }
}

INSTANTIATE_TEST_SUITE_P(Routes, AboutTest,
                         ::testing::Values(AboutCase{"Command", Route::Command},
                                           AboutCase{"SystemCommand", Route::SysCommand},
                                           AboutCase{"CtrlA", Route::Key},
                                           AboutCase{"Menu", Route::Menu}),
                         [](const ::testing::TestParamInfo<AboutCase>& info) {
                             return info.param.name;
                         });

// The classic generator's step, to tell where in its sequence the deal went on.
std::uint32_t Step(std::uint32_t state) {
    return state * 214013u + 2531011u;
}

// The number of draws that lead from one generator state to another, or -1.
long DrawsBetween(std::uint32_t from, std::uint32_t to) {
    for (long n = 0; n <= 72L * 4000; ++n) {
        if (from == to) {
            return n;
        }
        from = Step(from);
    }
    return -1;
}

struct ResetCase {
    const char* name;
    Route route;
};

class ResetTest : public ::testing::TestWithParam<ResetCase> {};

TEST_P(ResetTest, DropsTheSelectionAndDealsOnFromTheSameSequence) {
    ShellRun run(99);
    std::uint32_t stateBefore = 0;
    std::uint32_t stateAfterFirst = 0;
    int paintsBefore = 0;
    signed char firstBoard[BOARD_CELLS] = {};
    // Select a gem, and let the game score so the reset has something to undo.
    run.ClientTap(45, 45);
    run.Check([&] {
        ASSERT_EQ(GameState.firstCell, 9);
        GameState.score = 1234;
        GameState.level = 3;
        GameState.movePoints = 9;
        stateBefore = vantrel::RandomState();
        paintsBefore = static_cast<int>(run.Log().size());
    });
    Ask(run, GetParam().route, CMD_RESET, 0, u"Reset");
    run.Check([&] {
        EXPECT_EQ(GameState.firstCell, NO_CELL);
        EXPECT_EQ(GameState.secondCell, NO_CELL);
        EXPECT_EQ(GameState.level, 1);
        EXPECT_EQ(GameState.score, 0);
        EXPECT_EQ(GameState.movePoints, 0);
        EXPECT_EQ(GameState.vanishPhase, NO_ANIMATION);
        EXPECT_EQ(GameState.fallOffset, NO_ANIMATION);
        EXPECT_FALSE(BoardHasRun());
        stateAfterFirst = vantrel::RandomState();
        long draws = DrawsBetween(stateBefore, stateAfterFirst);
        EXPECT_GT(draws, 0) << "the generator was seeded again";
        EXPECT_EQ(draws % 72, 0) << "the deal is whole boards of 72 draws";
        std::memcpy(firstBoard, GameState.Board, sizeof(firstBoard));
        // The whole window was repainted, without a gem inverted. Reset asks for no erase (the
        // full picture covers the background); only the menu's popup, closing, asked to erase
        // what it uncovered.
        EXPECT_GE(run.Find(ShellState.mainWindow, WM_PAINT, true, paintsBefore), 0);
        EXPECT_EQ(run.Find(ShellState.mainWindow, WM_ERASEBKGND, false, paintsBefore) >= 0,
                  GetParam().route == Route::Menu);
        std::vector<std::uint32_t> screen = Screen();
        POINT origin = ClientOrigin();
        int sw = 0;
        int sh = 0;
        std::vector<std::uint32_t> strip = SurfacePixels(ShellState.tileStripSurface, sw, sh);
        EXPECT_TRUE(SameBlock(screen, origin.x + CellLeft(9), origin.y + CellTop(9), strip, sw,
                              GemLeftInStrip(GameState.Board[9]), STRIP_GEM_ROW_TOP, CELL_SIZE,
                              CELL_SIZE));
        EXPECT_TRUE(SameBlock(screen, origin.x + DigitLeft(0), origin.y + SCORE_DIGITS_TOP, strip,
                              sw, DigitLeftInStrip(0), STRIP_DIGIT_ROW_TOP, CELL_SIZE, CELL_SIZE));
    });
    Ask(run, GetParam().route, CMD_RESET, 0, u"Reset");
    run.Check([&] {
        long draws = DrawsBetween(stateAfterFirst, vantrel::RandomState());
        EXPECT_GT(draws, 0);
        EXPECT_EQ(draws % 72, 0);
        EXPECT_NE(std::memcmp(firstBoard, GameState.Board, sizeof(firstBoard)), 0);
        EXPECT_FALSE(BoardHasRun());
    });
    EXPECT_EQ(run.Run(), 0);
}

INSTANTIATE_TEST_SUITE_P(Routes, ResetTest,
                         ::testing::Values(ResetCase{"Command", Route::Command},
                                           ResetCase{"SystemCommand", Route::SysCommand},
                                           ResetCase{"Menu", Route::Menu}),
                         [](const ::testing::TestParamInfo<ResetCase>& info) {
                             return info.param.name;
                         });

// Commands of no action of their own, "Tools" among them, and every ordinary system command go
// to DefWindowProcW unchanged.
TEST(CommandsTest, OtherCommandsAndSystemCommandsPassThrough) {
    ShellRun run;
    run.Check([&] {
        HWND w = ShellState.mainWindow;
        GameStateRecord before = GameState;
        const WPARAM ids[] = {CMD_TOOLS, 0, 2, 40002, 40006, MAKEWPARAM(7, 40005)};
        for (WPARAM id : ids) {
            EXPECT_EQ(HandleCommand(w, WM_COMMAND, id, 5), DefWindowProcW(w, WM_COMMAND, id, 5));
        }
        const WPARAM system[] = {0xF020 /* SC_MINIMIZE */, 0xF100 /* SC_KEYMENU */};
        for (WPARAM id : system) {
            EXPECT_EQ(HandleCommand(w, WM_SYSCOMMAND, id, 0),
                      DefWindowProcW(w, WM_SYSCOMMAND, id, 0));
        }
        EXPECT_EQ(std::memcmp(&before, &GameState, sizeof(GameState)), 0);
        EXPECT_TRUE(IsWindow(w));
    });
    // SC_CLOSE passed through gets the default handling: the window is asked to close.
    run.Post(WM_SYSCOMMAND, 0xF060, 0);
    bool fedAfter = false;
    run.Check([&] { fedAfter = true; });
    EXPECT_EQ(run.Run(), 0);
    EXPECT_FALSE(fedAfter);
    EXPECT_GE(run.Find(nullptr, WM_CLOSE), 0);
}

} // namespace
