// run_program.h: starts the built program as its own process (its path comes from CMake) and
// collects its exit code and output, for the tests of the command line and of several processes.
#pragma once

#include <string>
#include <vector>

namespace apptest {

struct ProgramResult {
    int exitCode = -1; // -1: did not end normally
    std::string out;
    std::string err;
};

// The path of the built program.
const char* ProgramPath();

// Runs the program with the arguments and waits for it; `env` entries "NAME=value" are added to
// the environment, "NAME=" removes NAME.
ProgramResult RunProgram(const std::vector<std::string>& args,
                         const std::vector<std::string>& env = {});

// Starts the program without waiting; Wait collects it.
struct Started {
    int pid = -1;
    std::string outPath;
    std::string errPath;
};
Started StartProgram(const std::vector<std::string>& args,
                     const std::vector<std::string>& env = {});
ProgramResult Wait(const Started& started);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);
bool FileExists(const std::string& path);
// A fresh empty directory under the test's temporary directory, removed when the test ends.
std::string FreshDirectory(const std::string& name);

} // namespace apptest
