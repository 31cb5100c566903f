// host_sdl_frame_log.h: a line for every frame the desktop window shows, when the environment
// asks for one (VANTREL_PRESENT_LOG=FILE), for bench/desktop/figures.sh to time the real program.
// Between the SDL host and the file it appends to.
#pragma once

#include <cstdio>
#include <string>

namespace vantrel::sdl {

class FrameLog {
  public:
    FrameLog();
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    // Appends "present WALL_NS STEADY_NS"; a file that cannot be opened ends the log quietly.
    void Presented();

  private:
    std::string path_; // empty: no log
    std::FILE* file_ = nullptr;
};

} // namespace vantrel::sdl
