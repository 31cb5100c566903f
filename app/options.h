// options.h: the program's command line: which host, the seed, the script and the outputs of a
// headless run, and the desktop window's scale, pacing and recording. Plain C++.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <vantrel/basics.h>

namespace vantrel {

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    std::optional<std::uint32_t> seed;
    std::string events; // headless
    std::string trace;
    std::string frames; // headless
    std::string png;    // headless
    std::string desktop;
    std::optional<int> scale;       // desktop, 1 to 8; unset: the largest up to 4 that fits
    double frameMs = 1000.0 / 60.0; // desktop; 0: as fast as drawing goes
    std::string record;             // the input taken, as an events file
};

// Reads the arguments after the program's name. False with a one-line reason (without the
// program's name) for an unknown flag, a missing or bad value, or flags that do not go together.
bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& error);

// The text of --help.
std::string UsageText();

} // namespace vantrel
