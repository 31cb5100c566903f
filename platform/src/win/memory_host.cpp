// memory_host.cpp: the memory host. It shows nothing, holds no frame, and takes its input from
// the entry's feed whenever the window system is idle; a Wake from another thread ends its
// lingering wait for posted input.
#include <vantrel/host.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace vantrel {
namespace {

class HeadlessHost final : public Host {
  public:
    HeadlessHost(HostFeed feed, int idleWaitMs) : feed_(std::move(feed)), idleWaitMs_(idleWaitMs) {}

    bool Open(std::string&) override { return true; }
    void SetTitle(const std::u16string&) override {}
    void SetIcon(int, int, const std::uint32_t*) override {}

    bool WaitInput(HostEvent& event, double deadlineMs) override {
        if (TakeWake(0)) {
            event = HostEvent{};
            event.kind = HostEvent::Kind::Wake;
            return true;
        }
        // The feed is the idle window system's, never a held frame's.
        if (deadlineMs != kNoDeadline) {
            return false;
        }
        if (feed_ && feed_(event)) {
            return true;
        }
        // The feed is done: only another thread can still give input.
        if (!TakeWake(idleWaitMs_)) {
            return false;
        }
        event = HostEvent{};
        event.kind = HostEvent::Kind::Wake;
        return true;
    }

    bool ShowsPixels() override { return false; }
    void Present(const std::uint32_t*, int, const RECT&) override {}

    std::uint32_t NowMs() override {
        auto elapsed = std::chrono::steady_clock::now() - start_;
        return static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    }

    double FramePeriodMs() override { return 0; }
    void BringToFront() override {}
    void Close() override {}

    void Wake() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            woken_ = true;
        }
        ready_.notify_one();
    }

  private:
    bool TakeWake(int waitMs) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!woken_ && waitMs > 0) {
            ready_.wait_for(lock, std::chrono::milliseconds(waitMs), [this] { return woken_; });
        }
        bool woken = woken_;
        woken_ = false;
        return woken;
    }

    HostFeed feed_;
    int idleWaitMs_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::mutex mutex_;
    std::condition_variable ready_;
    bool woken_ = false;
};

} // namespace

std::unique_ptr<Host> MakeHeadlessHost(HostFeed feed, int idleWaitMs) {
    return std::make_unique<HeadlessHost>(std::move(feed), idleWaitMs < 0 ? 0 : idleWaitMs);
}

} // namespace vantrel
