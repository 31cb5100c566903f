// host_sdl_frame_log.cpp: the desktop window's log of shown frames, with the wall clock and the
// steady clock in nanoseconds. Calls the C library's files.
#include "hosts/host_sdl_frame_log.h"

#include <chrono>
#include <cstdlib>

namespace vantrel::sdl {

FrameLog::FrameLog() {
    if (const char* path = std::getenv("VANTREL_PRESENT_LOG"); path != nullptr && *path != 0) {
        path_ = path;
    }
}

FrameLog::~FrameLog() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

void FrameLog::Presented() {
    if (path_.empty()) {
        return;
    }
    if (file_ == nullptr) {
        file_ = std::fopen(path_.c_str(), "a");
        if (file_ == nullptr) {
            path_.clear();
            return;
        }
    }
    auto wall = std::chrono::duration_cast<std::chrono::nanoseconds>(
                    std::chrono::system_clock::now().time_since_epoch())
                    .count();
    auto steady = std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count();
    std::fprintf(file_, "present %lld %lld\n", static_cast<long long>(wall),
                 static_cast<long long>(steady));
    std::fflush(file_);
}

} // namespace vantrel::sdl
