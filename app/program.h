// program.h: the program's entry behind main(): reads the command line, sets up the display's
// hooks, the resources, the seed, the host and the outputs, and runs AppMain.
#pragma once

#include <string>
#include <vector>

namespace vantrel {

// The process's exit code: AppMain's result after a run (0 too for a second start that brought
// the running copy forward); 0 for --help and --version; 2 for a bad command line, events file
// or output, with nothing played; 1 when the run could not start, an output failed, or the
// running copy did not answer a second start; 3 for a second start asked for outputs, which it
// cannot write; 128 + N for a headless script cut short by signal N. Messages go to stderr as
// one line starting "vantrel: ".
int RunProgram(const std::vector<std::string>& args);

} // namespace vantrel
