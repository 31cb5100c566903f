// shell_run.cpp: the fixture of shell_run.h over the window system's observers and memory host.
#include "shell_run.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <vantrel/crt.h>
#include <vantrel/gdi.h>
#include <vantrel/resources.h>
#include <vantrel/window.h>

#include "app/run_scope.h"
#include "game/frame_hooks.h"
#include "game/game_state.h"
#include "shell/main_window.h"
#include "game/shell_state.h"
#include "hosts/native/native_parts.h"

namespace shelltest {
namespace {
ShellRun* current = nullptr;

// The memory host with the keys of a host that has some (ShellRun::KeepKeys).
class KeyingHost final : public vantrel::Host {
  public:
    KeyingHost(std::unique_ptr<vantrel::Host> inner, ShellRun::KeepsKey keeps)
        : inner_(std::move(inner)), keeps_(std::move(keeps)) {}
    bool Open(std::string& error) override { return inner_->Open(error); }
    void SetTitle(const std::u16string& title) override { inner_->SetTitle(title); }
    void SetIcon(int w, int h, const std::uint32_t* argb) override { inner_->SetIcon(w, h, argb); }
    void Present(const std::uint32_t* p, int stride, const RECT& r) override {
        inner_->Present(p, stride, r);
    }
    bool ShowsPixels() override { return inner_->ShowsPixels(); }
    bool WaitInput(vantrel::HostEvent& event, double deadlineMs) override {
        return inner_->WaitInput(event, deadlineMs);
    }
    std::uint32_t NowMs() override { return inner_->NowMs(); }
    double FramePeriodMs() override { return inner_->FramePeriodMs(); }
    bool KeepsKey(const vantrel::HostEvent& key, const vantrel::KeyScene& scene,
                  vantrel::StandIns& standIns) override {
        return keeps_(key, scene, standIns);
    }
    void BringToFront() override { inner_->BringToFront(); }
    void Close() override { inner_->Close(); }
    void Wake() override { inner_->Wake(); }

  private:
    std::unique_ptr<vantrel::Host> inner_;
    ShellRun::KeepsKey keeps_;
};

// GameState as the program starts, so each run in this process starts afresh.
const GameStateRecord initialGameState = GameState;
} // namespace

// The hooks are the display's until a test puts its own in before Run.
ShellRun::ShellRun(std::uint32_t seed) : seed_(seed) {
    vantrel::ResetWindowSystem();
    ShellState = ShellStateRecord();
    GameState = initialGameState;
    frameHooks = vantrel::RunSetup::DisplayHooks();
}

ShellRun::~ShellRun() = default;

ShellRun& ShellRun::Check(std::function<void()> check) {
    steps_.push_back(Step{false, vantrel::HostEvent(), std::move(check), nullptr});
    return *this;
}

ShellRun& ShellRun::Feed(const vantrel::HostEvent& event) {
    steps_.push_back(Step{true, event, nullptr, nullptr});
    return *this;
}

ShellRun& ShellRun::FeedLater(std::function<vantrel::HostEvent()> make) {
    steps_.push_back(Step{true, vantrel::HostEvent(), nullptr, std::move(make)});
    return *this;
}

ShellRun& ShellRun::Post(UINT message, WPARAM wParam, LPARAM lParam) {
    vantrel::HostEvent e;
    e.kind = vantrel::HostEvent::Kind::PostToMain;
    e.message = message;
    e.wParam = wParam;
    e.lParam = lParam;
    return Feed(e);
}

ShellRun& ShellRun::Key(char letter, bool control) {
    vantrel::HostEvent e;
    e.kind = vantrel::HostEvent::Kind::KeyDown;
    e.virtualKey = static_cast<unsigned>(letter);
    e.control = control;
    Feed(e);
    e.kind = vantrel::HostEvent::Kind::KeyUp;
    return Feed(e);
}

ShellRun& ShellRun::PenTap(int x, int y) {
    vantrel::HostEvent e;
    e.kind = vantrel::HostEvent::Kind::PenDown;
    e.x = x;
    e.y = y;
    Feed(e);
    e.kind = vantrel::HostEvent::Kind::PenUp;
    return Feed(e);
}

ShellRun& ShellRun::ClientTap(int x, int y) {
    Post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    return Post(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

bool ShellRun::Next(vantrel::HostEvent& event) {
    while (next_ < steps_.size()) {
        Step& step = steps_[next_++];
        if (step.isEvent) {
            event = step.make ? step.make() : step.event;
            return true;
        }
        step.check();
    }
    return false;
}

void ShellRun::Observe(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    current->log_.push_back(LoggedMessage{w, m, wp, lp, false, ShellState.mainWindow});
    if (current->watch_) {
        current->watch_(current->log_.back());
    }
}

void ShellRun::ObserveDone(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    current->log_.push_back(LoggedMessage{w, m, wp, lp, true, ShellState.mainWindow});
    if (current->watch_) {
        current->watch_(current->log_.back());
    }
}

void ShellRun::ObserveInput(const vantrel::HostEvent& event) {
    current->input_.push_back(event);
}

int ShellRun::Run() {
    current = this;
    std::unique_ptr<vantrel::Host> host =
        vantrel::MakeHeadlessHost([this](vantrel::HostEvent& e) { return Next(e); });
    if (keeps_) {
        host = std::make_unique<KeyingHost>(std::move(host), keeps_);
    }
    std::string error;
    EXPECT_TRUE(host->Open(error)) << error;
    vantrel::RunSetup setup;
    setup.host = host.get();
    setup.glyphs = &vantrel::NativeGlyphs();
    setup.rendezvous = &vantrel::SocketRendezvous();
    setup.hooks = frameHooks;
    setup.beforeMessage = Observe;
    setup.afterMessage = ObserveDone;
    setup.input = ObserveInput;
    setup.seed = seed_;
    int result = 0;
    {
        vantrel::RunScope scope(setup);
        WCHAR commandLine[1] = {0};
        result = AppMain(vantrel::ProgramModule(), nullptr, commandLine, SW_SHOW);
    }
    current = nullptr;
    return result;
}

int ShellRun::Find(HWND window, UINT message, bool done, std::size_t from) const {
    for (std::size_t i = from; i < log_.size(); ++i) {
        if ((window == nullptr || log_[i].window == window) && log_[i].message == message &&
            log_[i].done == done) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::vector<std::uint32_t> Screen() {
    std::vector<std::uint32_t> pixels;
    vantrel::ReadScreen(pixels);
    return pixels;
}

std::vector<std::uint32_t> SurfacePixels(HDC surface, int& width, int& height) {
    std::vector<std::uint32_t> pixels;
    width = 0;
    height = 0;
    vantrel::ReadDcPixels(surface, width, height, pixels);
    return pixels;
}

bool BoardHasRun() {
    const signed char* b = GameState.Board;
    for (int row = 0; row < BOARD_ROWS; ++row) {
        for (int col = 0; col < BOARD_COLUMNS; ++col) {
            int c = row * BOARD_COLUMNS + col;
            if (col + 2 < BOARD_COLUMNS && b[c] == b[c + 1] && b[c] == b[c + 2]) {
                return true;
            }
            if (row + 2 < BOARD_ROWS && b[c] == b[c + 8] && b[c] == b[c + 16]) {
                return true;
            }
        }
    }
    return false;
}

POINT ClientOrigin() {
    RECT r = {0, 0, 0, 0};
    GetWindowRect(ShellState.mainWindow, &r);
    POINT p = {r.left, r.top};
    return p;
}

bool SameBlock(const std::vector<std::uint32_t>& screen, int sx, int sy,
               const std::vector<std::uint32_t>& picture, int pictureWidth, int px, int py, int w,
               int h) {
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::size_t si = static_cast<std::size_t>(sy + y) * vantrel::kScreenWidth + (sx + x);
            std::size_t pi = static_cast<std::size_t>(py + y) * pictureWidth + (px + x);
            if (si >= screen.size() || pi >= picture.size() || screen[si] != picture[pi]) {
                return false;
            }
        }
    }
    return true;
}

} // namespace shelltest

namespace shelltest {
namespace {

std::uint32_t At(const std::vector<std::uint32_t>& screen, int x, int y) {
    return screen[static_cast<std::size_t>(y) * vantrel::kScreenWidth + x] & 0xFFFFFF;
}

bool IsDark(std::uint32_t p) {
    return ((p >> 16) & 0xFF) < 0x70 && ((p >> 8) & 0xFF) < 0x70 && (p & 0xFF) < 0x70;
}

vantrel::HostEvent PenAt(vantrel::HostEvent::Kind kind, POINT p) {
    vantrel::HostEvent e;
    e.kind = kind;
    e.x = p.x;
    e.y = p.y;
    return e;
}

// Where things were found on the screen, between the steps of one tap sequence.
struct MenuTap {
    std::vector<std::uint32_t> before;
    POINT tools = {0, 0};
    POINT item = {0, 0};
    POINT done = {0, 0};
};
MenuTap menuTap;

// The "Tools" button: the middle of the dark text on the menu bar, found on the screen.
POINT FindToolsButton() {
    RECT bar = {0, 0, 0, 0};
    EXPECT_TRUE(GetWindowRect(ShellState.menuBar, &bar)) << "no menu bar";
    std::vector<std::uint32_t> screen = Screen();
    RECT box = {bar.right, bar.bottom, bar.left, bar.top};
    for (int y = bar.top + 1; y < bar.bottom; ++y) {
        for (int x = bar.left; x < bar.right; ++x) {
            if (IsDark(At(screen, x, y))) {
                box.left = std::min(box.left, static_cast<LONG>(x));
                box.right = std::max(box.right, static_cast<LONG>(x + 1));
                box.top = std::min(box.top, static_cast<LONG>(y));
                box.bottom = std::max(box.bottom, static_cast<LONG>(y + 1));
            }
        }
    }
    EXPECT_LT(box.left, box.right) << "no text on the menu bar";
    return POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
}

// The popup is what changed above the menu bar since `before`; its items are the bands of text
// in it, from the top, a separator being a band one line high.
POINT FindMenuItem(int index) {
    RECT bar = {0, 0, 0, 0};
    GetWindowRect(ShellState.menuBar, &bar);
    std::vector<std::uint32_t> screen = Screen();
    RECT popup = {vantrel::kScreenWidth, bar.top, 0, 0};
    for (int y = 0; y < bar.top; ++y) {
        for (int x = 0; x < vantrel::kScreenWidth; ++x) {
            if (At(screen, x, y) != At(menuTap.before, x, y)) {
                popup.left = std::min(popup.left, static_cast<LONG>(x));
                popup.right = std::max(popup.right, static_cast<LONG>(x + 1));
                popup.top = std::min(popup.top, static_cast<LONG>(y));
                popup.bottom = std::max(popup.bottom, static_cast<LONG>(y + 1));
            }
        }
    }
    EXPECT_LT(popup.left, popup.right) << "no menu dropped down";
    std::vector<std::pair<int, int>> bands;
    int start = -1;
    for (int y = popup.top + 1; y <= popup.bottom - 1; ++y) {
        bool inked = false;
        for (int x = popup.left + 2; y < popup.bottom - 1 && x < popup.right - 2; ++x) {
            inked = inked || At(screen, x, y) != 0xFFFFFF;
        }
        if (inked && start < 0) {
            start = y;
        } else if (!inked && start >= 0) {
            bands.emplace_back(start, y);
            start = -1;
        }
    }
    std::vector<std::pair<int, int>> items;
    for (const auto& band : bands) {
        if (band.second - band.first > 2) {
            items.push_back(band);
        }
    }
    EXPECT_GT(static_cast<int>(items.size()), index) << "the menu has too few items";
    if (static_cast<int>(items.size()) <= index) {
        return POINT{0, 0};
    }
    return POINT{(popup.left + popup.right) / 2, (items[static_cast<std::size_t>(index)].first +
                                                  items[static_cast<std::size_t>(index)].second) /
                                                     2};
}

// The Done button: the right-most block that stands out from the top bar's ground.
POINT FindDoneButton() {
    std::vector<std::uint32_t> screen = Screen();
    const int barHeight = vantrel::kBarHeight;
    std::uint32_t ground = At(screen, 1, 1);
    auto inked = [&](int x) {
        for (int y = 0; y < barHeight; ++y) {
            if (At(screen, x, y) != ground) {
                return true;
            }
        }
        return false;
    };
    int right = vantrel::kScreenWidth - 1;
    while (right > 0 && !inked(right)) {
        --right;
    }
    int left = right;
    while (left > 0 && inked(left - 1)) {
        --left;
    }
    EXPECT_GT(right, vantrel::kScreenWidth / 2) << "no Done button in the top bar";
    return POINT{(left + right) / 2, barHeight / 2};
}

int ItemIndex(const char16_t* item) {
    // The popup reads, from the top: "About", "Reset", a separator, "Exit".
    std::u16string text = item;
    if (text == u"About") {
        return 0;
    }
    if (text == u"Reset") {
        return 1;
    }
    if (text == u"Exit") {
        return 2;
    }
    ADD_FAILURE() << "no such menu item";
    return 0;
}

} // namespace

void TapMenuItem(ShellRun& run, const char16_t* item) {
    using K = vantrel::HostEvent::Kind;
    int index = ItemIndex(item);
    run.FeedLater([] {
        menuTap.before = Screen();
        menuTap.tools = FindToolsButton();
        return PenAt(K::PenDown, menuTap.tools);
    });
    run.FeedLater([] { return PenAt(K::PenUp, menuTap.tools); });
    run.FeedLater([index] {
        menuTap.item = FindMenuItem(index);
        return PenAt(K::PenDown, menuTap.item);
    });
    run.FeedLater([] { return PenAt(K::PenUp, menuTap.item); });
}

void TapDoneButton(ShellRun& run) {
    using K = vantrel::HostEvent::Kind;
    run.FeedLater([] {
        menuTap.done = FindDoneButton();
        return PenAt(K::PenDown, menuTap.done);
    });
    run.FeedLater([] { return PenAt(K::PenUp, menuTap.done); });
}

} // namespace shelltest
