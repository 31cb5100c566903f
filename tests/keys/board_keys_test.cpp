// board_keys_test.cpp: the keys of a host that has some (BoardKeys, as the desktop window and the
// page use it) through the real program on the memory host: the focus over the board and its
// edges, taps and drags as the pen events the window system takes, the menu by F10, the arrows,
// Return and Escape, the About box by Return, and the pointer hiding the ring.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_state.h"
#include "hosts/keys/board_keys.h"
#include "resources/resource_ids.h"
#include "shell_run.h"
#include "win/win_state.h"

using vantrel::BoardKeys;
using vantrel::FocusRing;
using vantrel::HostEvent;
using K = HostEvent::Kind;

namespace {

// The board keys' geometry is the game's, which a host may not include: its numbers checked here
// against the game's when built, its corner against the program's own main window as it runs.
static_assert(vantrel::kBoardColumns == BOARD_COLUMNS && vantrel::kBoardRows == BOARD_ROWS &&
              vantrel::kBoardCellPixels == CELL_SIZE);

// One input of a case: a key pressed and let go (with Shift or Ctrl), a key pressed again
// without being let go, or a stylus tap by the host's own pointer at a screen pixel.
struct Input {
    unsigned key = 0;
    bool shift = false;
    bool control = false;
    bool repeat = false;
    int tapX = -1;
    int tapY = 0;
};
Input Press(unsigned key) {
    return Input{key};
}
Input Shifted(unsigned key) {
    return Input{key, true};
}
Input Ctrl(unsigned key) {
    return Input{key, false, true};
}
Input Repeated(unsigned key) {
    return Input{key, false, false, true};
}
Input Tap(int x, int y) {
    return Input{0, false, false, false, x, y};
}

constexpr int kClosed = -2; // no menu open

struct Outcome {
    FocusRing ring;                // afterwards
    std::vector<std::string> pens; // the pen input the window system took
    int lit;                       // the menu's lit item, or kClosed
    bool aboutUp;
    std::vector<WPARAM> commands; // WM_COMMAND to the main window, menu and accelerators
};
// On the board: the ring and the pen input; no menu, no box, no command.
Outcome Board(FocusRing ring, std::vector<std::string> pens = {}) {
    return Outcome{ring, std::move(pens), kClosed, false, {}};
}
// The menu open with that item lit; the focus untouched.
Outcome Menu(int lit) {
    return Outcome{FocusRing{}, {}, lit, false, {}};
}
// The menu closed, the commands it gave, and whether the About box is up.
Outcome Closed(std::vector<WPARAM> commands = {}, bool aboutUp = false) {
    return Outcome{FocusRing{}, {}, kClosed, aboutUp, std::move(commands)};
}

struct Case {
    const char* name;
    std::vector<Input> inputs;
    Outcome want;
};

std::string PenLine(const HostEvent& e) {
    const char* what = e.kind == K::PenDown ? "down" : (e.kind == K::PenMove ? "move" : "up");
    return std::string(what) + " " + std::to_string(e.x) + " " + std::to_string(e.y);
}

constexpr unsigned kLeft = VK_LEFT;
constexpr unsigned kUp = VK_UP;
constexpr unsigned kRight = VK_RIGHT;
constexpr unsigned kDown = VK_DOWN;
constexpr unsigned kReturn = VK_RETURN;
constexpr unsigned kSpace = VK_SPACE;
constexpr unsigned kEscape = VK_ESCAPE;
constexpr unsigned kF10 = VK_F10;

// The focus to (3, 3), the middle of the board, where a drag can go every way.
std::vector<Input> ToMiddle(std::vector<Input> then) {
    std::vector<Input> inputs(3, Press(kRight));
    inputs.insert(inputs.end(), 3, Press(kDown));
    inputs.insert(inputs.end(), then.begin(), then.end());
    return inputs;
}

const Case kCases[] = {
    {"an arrow moves the focus and shows the ring", {Press(kRight)}, Board({true, 1, 0})},
    {"left and up stop at the top-left edge", {Press(kLeft), Press(kUp)}, Board({true, 0, 0})},
    {"right stops at the far edge", std::vector<Input>(9, Press(kRight)), Board({true, 7, 0})},
    {"down stops at the bottom edge", std::vector<Input>(9, Press(kDown)), Board({true, 0, 7})},
    {"Enter taps the focused cell",
     {Press(kRight), Press(kReturn)},
     Board({true, 1, 0}, {"down 45 41", "up 45 41"})},
    {"Space taps it too",
     {Press(kDown), Press(kSpace)},
     Board({true, 0, 1}, {"down 15 71", "up 15 71"})},
    {"a held Enter taps once",
     {Repeated(kReturn), Press(kReturn)},
     Board({true, 0, 0}, {"down 15 41", "up 15 41"})},
    {"Shift and right drag to the right neighbour", ToMiddle({Shifted(kRight)}),
     Board({true, 3, 3}, {"down 105 131", "move 135 131", "up 135 131"})},
    {"Shift and left drag to the left", ToMiddle({Shifted(kLeft)}),
     Board({true, 3, 3}, {"down 105 131", "move 75 131", "up 75 131"})},
    {"Shift and up drag upwards", ToMiddle({Shifted(kUp)}),
     Board({true, 3, 3}, {"down 105 131", "move 105 101", "up 105 101"})},
    {"Shift and down drag downwards", ToMiddle({Shifted(kDown)}),
     Board({true, 3, 3}, {"down 105 131", "move 105 161", "up 105 161"})},
    {"a drag off the board's edge does nothing", {Shifted(kLeft)}, Board({true, 0, 0})},
    {"Ctrl with an arrow is not the board's", {Ctrl(kRight)}, Board({false, 0, 0})},
    {"F10 opens the menu, its first item lit", {Press(kF10)}, Menu(0)},
    {"Down lights the next item", {Press(kF10), Press(kDown)}, Menu(1)},
    {"Down passes over the separator", {Press(kF10), Press(kDown), Press(kDown)}, Menu(3)},
    {"Down goes round from the last item",
     {Press(kF10), Press(kDown), Press(kDown), Press(kDown)},
     Menu(0)},
    {"Up goes round from the first item", {Press(kF10), Press(kUp)}, Menu(3)},
    {"the arrows of an open menu leave the focus",
     {Press(kF10), Press(kRight), Press(kDown), Press(kLeft)},
     Menu(1)},
    {"Escape closes the menu", {Press(kF10), Press(kEscape)}, Closed()},
    {"F10 closes it again", {Press(kF10), Press(kF10)}, Closed()},
    {"Enter picks the lit item", {Press(kF10), Press(kDown), Press(kReturn)}, Closed({CMD_RESET})},
    {"Enter on About opens the box", {Press(kF10), Press(kReturn)}, Closed({CMD_ABOUT}, true)},
    {"Enter in the About box closes it",
     {Press(kF10), Press(kReturn), Press(kReturn)},
     Closed({CMD_ABOUT})},
    {"the arrows and Space in the About box tap nothing",
     {Ctrl('A'), Press(kRight), Press(kSpace)},
     Closed({CMD_ABOUT}, true)},
    {"F10 opens no menu over the About box", {Ctrl('A'), Press(kF10)}, Closed({CMD_ABOUT}, true)},
    {"F10 hides the ring under the menu",
     {Press(kRight), Press(kF10)},
     Outcome{{false, 1, 0}, {}, 0, false, {}}},
    {"a command by Ctrl hides it under the About box",
     {Press(kRight), Ctrl('A')},
     Outcome{{false, 1, 0}, {}, kClosed, true, {CMD_ABOUT}}},
    {"after the box the next arrow shows it again",
     {Press(kRight), Press(kF10), Press(kReturn), Press(kReturn), Press(kDown)},
     Outcome{{true, 1, 1}, {}, kClosed, false, {CMD_ABOUT}}},
    {"the pointer hides the ring and moves the focus to its cell",
     {Press(kRight), Tap(165, 90)},
     Board({false, 5, 2}, {"down 165 90", "up 165 90"})},
    {"the next key acts from the pointer's cell",
     {Press(kRight), Tap(165, 90), Press(kReturn)},
     Board({true, 5, 2}, {"down 165 90", "up 165 90", "down 165 101", "up 165 101"})},
    {"a tap off the board hides the ring and leaves the focus",
     {Press(kRight), Tap(200, 300), Press(kEscape)},
     Board({false, 1, 0}, {"down 200 300", "up 200 300"})},
};

class BoardKeysTest : public ::testing::TestWithParam<Case> {};

TEST_P(BoardKeysTest, KeysDoWhatTheyShould) {
    const Case& c = GetParam();
    BoardKeys board;
    shelltest::ShellRun run;
    run.KeepKeys(
        [&board](const HostEvent& key, const vantrel::KeyScene& scene,
                 vantrel::StandIns& standIns) { return board.Take(key, scene, standIns); });
    for (const Input& in : c.inputs) {
        if (in.tapX >= 0) {
            for (K kind : {K::PenDown, K::PenUp}) {
                run.FeedLater([&board, in, kind] {
                    HostEvent e;
                    e.kind = kind;
                    e.x = in.tapX;
                    e.y = in.tapY;
                    board.Pointer(e); // as the host hands its own pointer on
                    return e;
                });
            }
            continue;
        }
        HostEvent e;
        e.kind = K::KeyDown;
        e.virtualKey = in.key;
        e.shift = in.shift;
        e.control = in.control;
        run.Feed(e);
        if (!in.repeat) {
            e.kind = K::KeyUp;
            run.Feed(e);
        }
    }
    int lit = kClosed;
    bool aboutUp = false;
    FocusRing ring;
    int selected = NO_CELL;
    POINT corner{-1, -1};
    run.Check([&] {
        corner = shelltest::ClientOrigin();
        ring = board.Ring();
        const std::uintptr_t popup = vantrel::win::OpenPopup();
        if (const vantrel::win::Window* p = vantrel::win::Sys().windows.Find(popup)) {
            lit = p->highlighted;
        }
        aboutUp = !vantrel::win::Sys().modal.empty();
        selected = GameState.firstCell;
    });
    const std::size_t steps = run.StepCount();
    run.Run();
    ASSERT_EQ(run.StepsFed(), steps);

    const Outcome& want = c.want;
    EXPECT_EQ(corner.x, vantrel::kBoardLeft);
    EXPECT_EQ(corner.y, vantrel::kBoardTop);
    EXPECT_EQ(ring.shown, want.ring.shown);
    EXPECT_EQ(ring.column, want.ring.column);
    EXPECT_EQ(ring.row, want.ring.row);
    std::vector<std::string> pens;
    for (const HostEvent& e : run.InputTaken()) {
        if (e.kind == K::PenDown || e.kind == K::PenMove || e.kind == K::PenUp) {
            pens.push_back(PenLine(e));
        }
    }
    EXPECT_EQ(pens, want.pens);
    EXPECT_EQ(lit, want.lit);
    EXPECT_EQ(aboutUp, want.aboutUp);
    std::vector<WPARAM> commands;
    for (const shelltest::LoggedMessage& m : run.Log()) {
        if (!m.done && m.message == WM_COMMAND && m.window == m.mainWindowThen &&
            LOWORD(m.wParam) != IDOK) {
            commands.push_back(LOWORD(m.wParam));
        }
    }
    EXPECT_EQ(commands, want.commands);
    // One tap on the board selects the cell under it, as the pen's own tap does.
    const std::vector<HostEvent>& taken = run.InputTaken();
    if (want.pens.size() == 2 && taken.back().kind == K::PenUp &&
        taken.back().y < vantrel::kBoardTop + vantrel::kBoardRows * vantrel::kBoardCellPixels) {
        EXPECT_EQ(selected, (taken.back().y - vantrel::kBoardTop) / CELL_SIZE * BOARD_COLUMNS +
                                taken.back().x / CELL_SIZE);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BoardKeysTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p != '\0'; ++p) {
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

} // namespace
