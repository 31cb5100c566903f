// output_paths.h: the files a run reads and writes, checked against each other before the game
// starts: no output on the events file, no two outputs on one file. Plain POSIX.
#pragma once

#include <string>
#include <vector>

namespace vantrel {

struct RunFile {
    const char* flag;    // "--trace", ...
    std::string path;    // empty: not asked for
    bool folder = false; // --frames: the pictures inside it count as its outputs
};

// False with a one-line reason when two of `files` are one file (by path, normalised, or by
// device and inode when both exist), or when an output would be a picture of the frames
// folder. `files[0]` is the input; the rest are outputs.
bool CheckRunFiles(const std::vector<RunFile>& files, std::string& error);

} // namespace vantrel
