// shell_run.h: a small fixture that runs the real AppMain on the memory host, feeding it a list
// of steps (checks and input) whenever the window system asks for input, and logging every
// message that reaches a window procedure.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <vantrel/host.h>

namespace shelltest {

struct LoggedMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool done;           // false: about to reach the procedure; true: it has returned
    HWND mainWindowThen; // ShellState.mainWindow at that moment
};

class ShellRun {
  public:
    explicit ShellRun(std::uint32_t seed = 7);
    ~ShellRun();

    // A check run at the next moment the window system asks for input.
    ShellRun& Check(std::function<void()> check);
    // One host event fed at such a moment.
    ShellRun& Feed(const vantrel::HostEvent& event);
    // An event made at the moment it is fed (for positions known only then).
    ShellRun& FeedLater(std::function<vantrel::HostEvent()> make);
    ShellRun& Post(UINT message, WPARAM wParam, LPARAM lParam);
    ShellRun& Command(WPARAM wParam) { return Post(WM_COMMAND, wParam, 0); }
    ShellRun& Key(char letter, bool control);
    ShellRun& PenTap(int x, int y);    // screen pixels
    ShellRun& ClientTap(int x, int y); // client pixels, straight to the main window

    // The host's KeepsKey for this run (a host with keys of its own; none by default).
    using KeepsKey = std::function<bool(const vantrel::HostEvent&, const vantrel::KeyScene&,
                                        vantrel::StandIns&)>;
    ShellRun& KeepKeys(KeepsKey keeps) {
        keeps_ = std::move(keeps);
        return *this;
    }
    // Every input the window system takes, as its input observer (the recorder) sees it.
    const std::vector<vantrel::HostEvent>& InputTaken() const { return input_; }

    // Called with every logged message, right after it is logged.
    ShellRun& OnMessage(std::function<void(const LoggedMessage&)> watch) {
        watch_ = std::move(watch);
        return *this;
    }

    // Runs AppMain to its end; its result. The steps not reached stay unfed.
    int Run();

    std::size_t StepsFed() const { return next_; }
    std::size_t StepCount() const { return steps_.size(); }
    const std::vector<LoggedMessage>& Log() const { return log_; }
    // Index in the log of the first entry matching, from `from`; -1 when none.
    int Find(HWND window, UINT message, bool done = false, std::size_t from = 0) const;

  private:
    struct Step {
        bool isEvent;
        vantrel::HostEvent event;
        std::function<void()> check;
        std::function<vantrel::HostEvent()> make;
    };
    bool Next(vantrel::HostEvent& event);
    static void Observe(HWND, UINT, WPARAM, LPARAM);
    static void ObserveDone(HWND, UINT, WPARAM, LPARAM);
    static void ObserveInput(const vantrel::HostEvent& event);

    std::uint32_t seed_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    std::vector<LoggedMessage> log_;
    std::function<void(const LoggedMessage&)> watch_;
    KeepsKey keeps_;
    std::vector<vantrel::HostEvent> input_;
};

// Taps "Tools" on the menu bar, then the item of its menu with that text.
void TapMenuItem(ShellRun& run, const char16_t* item);
// Taps the Done button of the full-screen dialog in the top bar.
void TapDoneButton(ShellRun& run);

// Screen helpers.
std::vector<std::uint32_t> Screen();
// The pixels of a memory surface's bitmap; width and height set.
std::vector<std::uint32_t> SurfacePixels(HDC surface, int& width, int& height);
// 1 when the board holds a straight run of three or more equal gems.
bool BoardHasRun();
// The main window's client origin on the screen.
POINT ClientOrigin();
// True when the screen's w x h block at (sx, sy) equals the picture's at (px, py).
bool SameBlock(const std::vector<std::uint32_t>& screen, int sx, int sy,
               const std::vector<std::uint32_t>& picture, int pictureWidth, int px, int py, int w,
               int h);

} // namespace shelltest
