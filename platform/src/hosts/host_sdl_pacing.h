// host_sdl_pacing.h: when the desktop host may show its next frame. Each frame stays up for one
// period counted from the moment the previous one was due, so a run of frames keeps its cadence
// without drifting, and a frame that comes late is shown at once. Times are milliseconds on one
// monotonic clock. Calls nothing.
#pragma once

namespace vantrel::sdl {

class FramePacer {
  public:
    // A period of 0 or less never waits.
    explicit FramePacer(double periodMs) : periodMs_(periodMs) {}

    // The host's Present asks this before showing a frame: the moment to show it, never before now.
    double ShowAt(double nowMs) const {
        if (periodMs_ <= 0 || !started_) {
            return nowMs;
        }
        double due = lastDueMs_ + periodMs_;
        return due > nowMs ? due : nowMs;
    }

    // The host's Present tells this the moment it gave to ShowAt's answer, once the frame is up.
    void Shown(double dueMs) {
        lastDueMs_ = dueMs;
        started_ = true;
    }

    double PeriodMs() const { return periodMs_; }

  private:
    double periodMs_;
    double lastDueMs_ = 0;
    bool started_ = false;
};

} // namespace vantrel::sdl
