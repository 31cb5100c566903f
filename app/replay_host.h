// replay_host.h: the desktop window playing an events file: a host over the window's own that
// hands the window system the script's events whenever it is idle, at the pace the game's frames
// keep, and drops the player's pen and keys until the script is over; from then on the window's
// input is the game's again. Sits between the entry (program.cpp) and the desktop host.
#pragma once

#include <functional>

#include <vantrel/host.h>

namespace vantrel {

class ReplayHost final : public Host {
  public:
    // `window` is the opened desktop host; `script` the events (ScriptFeed, runner.h); `ended`
    // is called once, when the script has no more.
    ReplayHost(Host& window, HostFeed script, std::function<void()> ended)
        : window_(window), script_(std::move(script)), ended_(std::move(ended)) {}

    bool Open(std::string& error) override { return window_.Open(error); }
    void SetTitle(const std::u16string& title) override { window_.SetTitle(title); }
    void SetIcon(int width, int height, const std::uint32_t* argb) override {
        window_.SetIcon(width, height, argb);
    }
    void Present(const std::uint32_t* pixels, int stride, const RECT& changed) override {
        window_.Present(pixels, stride, changed);
    }
    bool ShowsPixels() override { return window_.ShowsPixels(); }
    bool WaitInput(HostEvent& event, double deadlineMs) override;
    std::uint32_t NowMs() override { return window_.NowMs(); }
    double FramePeriodMs() override { return window_.FramePeriodMs(); }
    std::string DesktopName() override { return window_.DesktopName(); }
    // While the script plays the window keeps none of its keys (the board's, Escape leaving full
    // screen), so the script's keys do what they do headless; then the player's are the window's.
    bool KeepsKey(const HostEvent& key, const KeyScene& scene, StandIns& standIns) override {
        return !replaying_ && window_.KeepsKey(key, scene, standIns);
    }
    void BringToFront() override { window_.BringToFront(); }
    void Close() override { window_.Close(); }
    void Wake() override { window_.Wake(); }

    // True while the script still has events to play.
    bool Replaying() const { return replaying_; }

  private:
    // The window's next event that is not the player's pen or keys, by `deadlineMs`.
    bool WindowEvent(HostEvent& event, double deadlineMs);

    Host& window_;
    HostFeed script_;
    std::function<void()> ended_;
    bool replaying_ = true;
};

} // namespace vantrel
