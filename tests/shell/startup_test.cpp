// startup_test.cpp: start-up through AppMain on the memory host: the hidden first repaint, the
// first picture, the window's place, the dispatch of the messages the shell owns, and a
// teardown that leaves nothing behind.
#include <gtest/gtest.h>

#include <cstring>
#include <stdlib.h>

#include <vantrel/gdi.h>
#include <vantrel/host.h>
#include <vantrel/window.h>

#include "display/layout.h"
#include "game/game_state.h"
#include "shell/main_window.h"
#include "game/shell_state.h"
#include "shell_run.h"

using namespace shelltest;

namespace {

// What DrawTextW gives for the text in a white box of the label's size: how the status row's
// label must look.
std::vector<std::uint32_t> LabelPicture(const WCHAR* text, int height) {
    HDC surface = CreateCompatibleDC(ShellState.backBufferSurface);
    HBITMAP bitmap = CreateCompatibleBitmap(ShellState.backBufferSurface, LABEL_RIGHT, height);
    HGDIOBJ old = SelectObject(surface, bitmap);
    RECT box;
    SetRect(&box, 0, 0, LABEL_RIGHT, height);
    FillRect(surface, &box, (HBRUSH)GetStockObject(WHITE_BRUSH));
    DrawTextW(surface, text, -1, &box, LABEL_TEXT_FORMAT);
    int w = 0;
    int h = 0;
    std::vector<std::uint32_t> pixels = SurfacePixels(surface, w, h);
    SelectObject(surface, old);
    DeleteDC(surface);
    DeleteObject(bitmap);
    return pixels;
}

bool IsAllWhite(const std::vector<std::uint32_t>& pixels) {
    for (std::uint32_t p : pixels) {
        if ((p & 0xFFFFFF) != 0xFFFFFF) {
            return false;
        }
    }
    return true;
}

} // namespace

TEST(StartUpTest, UpdateWindowRepaintComposesTheBackBufferAndShowsNothing) {
    ShellRun run;
    int paints = 0;
    HWND mainAtFirstPaint = reinterpret_cast<HWND>(1);
    std::uint64_t presentedBefore = 0;
    std::uint64_t presentedAfter = 0;
    std::vector<std::uint32_t> screenBefore;
    std::vector<std::uint32_t> screenAfter;
    std::vector<std::uint32_t> composed;
    run.OnMessage([&](const LoggedMessage& m) {
        if (m.message != WM_PAINT || m.window != vantrel::MainWindow()) {
            return;
        }
        if (!m.done && ++paints == 1) {
            mainAtFirstPaint = m.mainWindowThen;
            presentedBefore = vantrel::PresentedFrames();
            vantrel::ReadScreen(screenBefore);
        }
        if (m.done && paints == 1 && composed.empty()) {
            presentedAfter = vantrel::PresentedFrames();
            vantrel::ReadScreen(screenAfter);
            int w = 0;
            int h = 0;
            composed = SurfacePixels(ShellState.backBufferSurface, w, h);
        }
    });
    run.Check([&] {
        // The loop's own repaint, after AppMain's InvalidateRect, is the first one shown.
        EXPECT_EQ(paints, 2);
        EXPECT_GT(vantrel::PresentedFrames(), presentedAfter);
        // ... and it shows what the hidden one had composed from the same state.
        POINT origin = ClientOrigin();
        int w = 0;
        int h = 0;
        SurfacePixels(ShellState.backBufferSurface, w, h);
        EXPECT_TRUE(SameBlock(Screen(), origin.x, origin.y, composed, w, 0, 0, PICTURE_WIDTH,
                              PICTURE_HEIGHT));
    });
    EXPECT_EQ(run.Run(), 0);

    EXPECT_EQ(mainAtFirstPaint, nullptr);
    ASSERT_FALSE(composed.empty());
    EXPECT_FALSE(IsAllWhite(composed)) << "the hidden repaint composed nothing";
    EXPECT_EQ(presentedAfter, presentedBefore) << "the hidden repaint reached the screen";
    EXPECT_EQ(screenAfter, screenBefore);
}

TEST(StartUpTest, FirstPictureShowsPointLevelOneAndZeroScoreOnARunFreeBoard) {
    for (std::uint32_t seed : {1u, 2u, 77u, 123456u}) {
        SCOPED_TRACE(seed);
        ShellRun run(seed);
        run.Check([&] {
            EXPECT_EQ(GameState.level, 1);
            EXPECT_EQ(GameState.score, 0);
            EXPECT_EQ(GameState.movePoints, 0);
            EXPECT_EQ(GameState.firstCell, NO_CELL);
            EXPECT_EQ(GameState.secondCell, NO_CELL);
            EXPECT_EQ(GameState.swapOffset, NO_ANIMATION);
            EXPECT_EQ(GameState.vanishPhase, NO_ANIMATION);
            EXPECT_EQ(GameState.fallOffset, NO_ANIMATION);
            EXPECT_FALSE(BoardHasRun());

            std::vector<std::uint32_t> screen = Screen();
            POINT origin = ClientOrigin();
            int sw = 0;
            int sh = 0;
            std::vector<std::uint32_t> strip = SurfacePixels(ShellState.tileStripSurface, sw, sh);
            ASSERT_GT(sw, 0);
            for (int cell = 0; cell < BOARD_CELLS; ++cell) {
                ASSERT_TRUE(SameBlock(screen, origin.x + CellLeft(cell), origin.y + CellTop(cell),
                                      strip, sw, GemLeftInStrip(GameState.Board[cell]),
                                      STRIP_GEM_ROW_TOP, CELL_SIZE, CELL_SIZE))
                    << "cell " << cell << " is not its gem";
            }
            for (int place = 0; place < SCORE_DIGITS; ++place) {
                EXPECT_TRUE(SameBlock(screen, origin.x + DigitLeft(place),
                                      origin.y + SCORE_DIGITS_TOP, strip, sw, DigitLeftInStrip(0),
                                      STRIP_DIGIT_ROW_TOP, CELL_SIZE, CELL_SIZE))
                    << "score digit " << place << " is not 0";
            }
            std::vector<std::uint32_t> point =
                LabelPicture(u"Point", SCORE_LABEL_BOTTOM - SCORE_LABEL_TOP);
            std::vector<std::uint32_t> level =
                LabelPicture(u"LV1", LEVEL_LABEL_BOTTOM - LEVEL_LABEL_TOP);
            EXPECT_FALSE(IsAllWhite(point));
            EXPECT_TRUE(SameBlock(screen, origin.x, origin.y + SCORE_LABEL_TOP, point, LABEL_RIGHT,
                                  0, 0, LABEL_RIGHT, SCORE_LABEL_BOTTOM - SCORE_LABEL_TOP));
            EXPECT_TRUE(SameBlock(screen, origin.x, origin.y + LEVEL_LABEL_TOP, level, LABEL_RIGHT,
                                  0, 0, LABEL_RIGHT, LEVEL_LABEL_BOTTOM - LEVEL_LABEL_TOP));
        });
        EXPECT_EQ(run.Run(), 0);
    }
}

// The creation seeds the generator before it deals: whatever the generator did before, a start
// with the same seed deals the same first board.
TEST(StartUpTest, CreationSeedsTheGeneratorBeforeTheFirstDeal) {
    signed char boards[2][BOARD_CELLS] = {};
    for (int start = 0; start < 2; ++start) {
        for (int i = 0; i < 5 + 31 * start; ++i) {
            rand();
        }
        ShellRun run(4242);
        run.Check([&] { std::memcpy(boards[start], GameState.Board, BOARD_CELLS); });
        EXPECT_EQ(run.Run(), 0);
    }
    EXPECT_EQ(std::memcmp(boards[0], boards[1], BOARD_CELLS), 0);
}

TEST(StartUpTest, WindowSitsBelowTheTopBarAndKeepsItsCreationSizedBackBuffer) {
    ShellRun run;
    RECT clientAtCreate = {-1, -1, -1, -1};
    run.OnMessage([&](const LoggedMessage& m) {
        if (m.message == WM_CREATE && m.done && m.window == vantrel::MainWindow()) {
            GetClientRect(m.window, &clientAtCreate);
        }
    });
    run.Check([&] {
        ASSERT_NE(ShellState.menuBar, nullptr);
        RECT window;
        ASSERT_TRUE(GetWindowRect(ShellState.mainWindow, &window));
        // The right and bottom edges went to MoveWindow as the width and the height.
        EXPECT_EQ(window.left, 0);
        EXPECT_EQ(window.top, vantrel::kBarHeight);
        EXPECT_EQ(window.right - window.left, 240);
        EXPECT_EQ(window.bottom - window.top, vantrel::kScreenHeight - vantrel::kBarHeight);
        int w = 0;
        int h = 0;
        SurfacePixels(ShellState.backBufferSurface, w, h);
        EXPECT_EQ(w, clientAtCreate.right - clientAtCreate.left);
        EXPECT_EQ(h, clientAtCreate.bottom - clientAtCreate.top);
        EXPECT_GE(h, PICTURE_HEIGHT);
    });
    EXPECT_EQ(run.Run(), 0);
}

TEST(StartUpTest, TeardownReleasesInOrderAndLeavesNothingLive) {
    std::size_t gdiBefore = vantrel::LiveGdiObjects();
    HWND menuBar = nullptr;
    HWND main = nullptr;
    ShellRun run;
    run.Check([&] {
        menuBar = ShellState.menuBar;
        main = ShellState.mainWindow;
        EXPECT_GT(vantrel::LiveGdiObjects(), gdiBefore);
    });
    run.Post(WM_CLOSE, 0, 0);
    EXPECT_EQ(run.Run(), 0);

    EXPECT_EQ(vantrel::LiveGdiObjects(), gdiBefore);
    EXPECT_EQ(vantrel::LiveWindows(), 0u);
    EXPECT_FALSE(IsWindow(main));
    int destroyMain = run.Find(main, WM_DESTROY);
    int destroyBar = run.Find(menuBar, WM_DESTROY);
    ASSERT_GE(destroyMain, 0);
    ASSERT_GE(destroyBar, 0);
    // The menu bar goes first, inside the main window's WM_DESTROY.
    EXPECT_GT(destroyBar, destroyMain);
    EXPECT_LT(destroyBar, run.Find(main, WM_DESTROY, true));
}

TEST(StartUpTest, SettingChangeGetsZeroWithTheUntouchedActivateInfo) {
    ShellRun run;
    LRESULT result = -1;
    run.Check([&] {
        result = SendMessageW(ShellState.mainWindow, WM_SETTINGCHANGE, 0, 0);
        SHACTIVATEINFO zero = {};
        EXPECT_EQ(std::memcmp(&zero, &ShellState.activateInfo, sizeof(zero)), 0);
    });
    EXPECT_EQ(run.Run(), 0);
    EXPECT_EQ(result, 0);
}

TEST(StartUpTest, UnknownMessagesGetTheDefaultHandling) {
    ShellRun run;
    run.Check([&] {
        HWND w = ShellState.mainWindow;
        const UINT messages[] = {WM_ACTIVATE, WM_KEYDOWN, WM_CHAR, WM_SIZE, 0x7FFF};
        for (UINT m : messages) {
            EXPECT_EQ(MainWindowProc(w, m, 12, 34), DefWindowProcW(w, m, 12, 34)) << m;
        }
        // Pen messages are the pen handlers' and give 0 whatever they hit.
        EXPECT_EQ(MainWindowProc(w, WM_MOUSEMOVE, 0, MAKELPARAM(500, 500)), 0);
    });
    EXPECT_EQ(run.Run(), 0);
}

namespace {
LRESULT CALLBACK RefuseCreation(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return message == WM_CREATE ? -1 : DefWindowProcW(window, message, wParam, lParam);
}
} // namespace

// With the class already taken by a procedure that refuses creation, no window is made: AppMain
// ends with 0 at once and never runs its loop.
TEST(StartUpTest, NoWindowMeansExitZeroWithoutALoop) {
    ShellRun run;
    WNDCLASSW taken = {};
    taken.lpfnWndProc = RefuseCreation;
    taken.lpszClassName = u"VANTREL";
    ASSERT_NE(RegisterClassW(&taken), 0);
    bool looped = false;
    run.Check([&] { looped = true; });
    EXPECT_EQ(run.Run(), 0);
    EXPECT_FALSE(looped);
    EXPECT_EQ(ShellState.mainWindow, nullptr);
    EXPECT_EQ(vantrel::LiveWindows(), 0u);
    EXPECT_EQ(run.Find(nullptr, WM_PAINT), -1);
}
