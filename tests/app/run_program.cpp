// run_program.cpp: posix_spawn of the built program with its output sent to files.
#include "run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>
#include <fstream>
#include <sstream>

extern char** environ;

namespace apptest {
namespace {
int counter = 0;

// The fresh directories of this test process, removed when it ends (each test runs alone).
struct Made {
    std::vector<std::string> directories;
    ~Made() {
        for (const std::string& d : directories) {
            std::error_code ignored;
            std::filesystem::remove_all(d, ignored);
        }
    }
};
Made made;
} // namespace

const char* ProgramPath() {
    return VANTREL_PROGRAM;
}

Started StartProgram(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    Started s;
    std::string base = ::testing::TempDir() + "vantrel_run_" + std::to_string(getpid()) + "_" +
                       std::to_string(counter++);
    s.outPath = base + ".out";
    s.errPath = base + ".err";

    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string entry = *e;
        bool replaced = false;
        for (const std::string& change : env) {
            std::string name = change.substr(0, change.find('=') + 1);
            if (entry.rfind(name, 0) == 0) {
                replaced = true;
            }
        }
        if (!replaced) {
            environment.push_back(entry);
        }
    }
    for (const std::string& change : env) {
        if (change.back() != '=') {
            environment.push_back(change);
        }
    }
    std::vector<char*> argv;
    std::string program = ProgramPath();
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : environment) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, s.outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, s.errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(rc, 0) << "cannot start " << program;
    s.pid = rc == 0 ? pid : -1;
    return s;
}

ProgramResult Wait(const Started& s) {
    ProgramResult r;
    if (s.pid > 0) {
        int status = 0;
        if (waitpid(s.pid, &status, 0) == s.pid && WIFEXITED(status)) {
            r.exitCode = WEXITSTATUS(status);
        }
    }
    r.out = ReadFile(s.outPath);
    r.err = ReadFile(s.errPath);
    std::remove(s.outPath.c_str());
    std::remove(s.errPath.c_str());
    return r;
}

ProgramResult RunProgram(const std::vector<std::string>& args,
                         const std::vector<std::string>& env) {
    return Wait(StartProgram(args, env));
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

bool FileExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

std::string FreshDirectory(const std::string& name) {
    std::string dir = ::testing::TempDir() + "vantrel_" + name + "_" + std::to_string(getpid());
    std::string command = "rm -rf '" + dir + "'";
    if (std::system(command.c_str()) != 0) {
        ADD_FAILURE() << "cannot clear " << dir;
    }
    mkdir(dir.c_str(), 0755);
    made.directories.push_back(dir);
    return dir;
}

} // namespace apptest
