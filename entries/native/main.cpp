// main.cpp: the process's entry; everything else is in program.cpp.
#include <string>
#include <vector>

#include "app/program.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return vantrel::RunProgram(args);
}
