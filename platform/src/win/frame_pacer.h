// frame_pacer.h: when the window system may show its next frame. Each frame stays up for one
// period counted from the moment the previous one was due, so a run of frames keeps its cadence
// without drifting; a frame late by up to a period is shown at once and keeps the cadence (late
// timers do not slow the game down), and one later than that starts the cadence afresh rather
// than rushing the next ones. Times are milliseconds on the host's clock. Calls nothing.
#pragma once

namespace vantrel::win {

class FramePacer {
  public:
    // The moment to show the next frame, never before now; a period of 0 or less never waits.
    double ShowAt(double periodMs, double nowMs) const {
        if (periodMs <= 0 || !started_ || nowMs > nextDueMs_ + periodMs) {
            return nowMs;
        }
        return nextDueMs_ > nowMs ? nextDueMs_ : nowMs;
    }
    // Told the moment the frame went up (what ShowAt gave, or later).
    void Shown(double periodMs, double atMs) {
        if (periodMs <= 0) {
            started_ = false;
            return;
        }
        nextDueMs_ =
            (!started_ || atMs > nextDueMs_ + periodMs) ? atMs + periodMs : nextDueMs_ + periodMs;
        started_ = true;
    }

  private:
    double nextDueMs_ = 0;
    bool started_ = false;
};

} // namespace vantrel::win
