// host_headless.cpp: the memory host. It shows nothing, never waits for a clock, and takes its
// input from the entry's feed; events posted from other threads come first.
#include "hosts/host.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace vantrel {
namespace {

class HeadlessHost final : public Host {
  public:
    HeadlessHost(HostFeed feed, int idleWaitMs) : feed_(std::move(feed)), idleWaitMs_(idleWaitMs) {}

    bool Open(std::string&) override { return true; }
    void SetTitle(const std::u16string&) override {}
    void SetIcon(int, int, const std::uint32_t*) override {}

    bool WaitEvent(HostEvent& event, int timeoutMs) override {
        if (TakePosted(event, 0)) {
            return true;
        }
        if (feed_ && feed_(event)) {
            return true;
        }
        // The feed is done: only another thread can still give input.
        int wait = idleWaitMs_;
        if (timeoutMs >= 0 && timeoutMs < wait) {
            wait = timeoutMs;
        }
        return TakePosted(event, wait);
    }

    void Present(const std::uint32_t*, int, int, int, int) override {}

    std::uint32_t NowMs() override {
        auto elapsed = std::chrono::steady_clock::now() - start_;
        return static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    }

    void BringToFront() override {}
    void Close() override {}

    void PostFromAnyThread(const HostEvent& event) override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            posted_.push_back(event);
        }
        ready_.notify_one();
    }

  private:
    bool TakePosted(HostEvent& event, int waitMs) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (posted_.empty() && waitMs > 0) {
            ready_.wait_for(lock, std::chrono::milliseconds(waitMs),
                            [this] { return !posted_.empty(); });
        }
        if (posted_.empty()) {
            return false;
        }
        event = posted_.front();
        posted_.pop_front();
        return true;
    }

    HostFeed feed_;
    int idleWaitMs_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<HostEvent> posted_;
};

} // namespace

std::unique_ptr<Host> MakeHeadlessHost(HostFeed feed, int idleWaitMs) {
    return std::make_unique<HeadlessHost>(std::move(feed), idleWaitMs < 0 ? 0 : idleWaitMs);
}

} // namespace vantrel
