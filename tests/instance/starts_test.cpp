// starts_test.cpp: the built program started many times at once on one desktop, and on
// rendezvous folders it must not trust. However the starts race, exactly one makes a window and
// the rest bring it forward and end with 0; an unsafe folder is named once on stderr and the run
// goes on alone, touching nothing there.
#include <gtest/gtest.h>

#include "run_program.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using apptest::ReadFile;
using apptest::WriteFile;

// A scratch folder of the test's own, removed with it.
class Scratch {
  public:
    Scratch() {
        std::string pattern = ::testing::TempDir() + "vantrel-starts-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

struct Run {
    pid_t pid = -1;
    std::string err;
};

// Starts the program with `env` set ("NAME=" unsets); every child waits on `gate` until the
// parent closes its end, so all of them go at once.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
            const int* gate, const std::string& errPath) {
    pid_t pid = fork();
    if (pid != 0) {
        return pid;
    }
    if (gate != nullptr) {
        close(gate[1]);
        char c;
        while (read(gate[0], &c, 1) > 0) {
        }
        close(gate[0]);
    }
    for (const std::string& e : env) {
        std::size_t eq = e.find('=');
        if (eq + 1 == e.size()) {
            unsetenv(e.substr(0, eq).c_str());
        } else {
            setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
        }
    }
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(err, 2);
    std::vector<char*> argv{const_cast<char*>(VANTREL_PROGRAM)};
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    execv(VANTREL_PROGRAM, argv.data());
    _exit(127);
}

int WaitFor(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// Asks the window behind the socket in `folder` to come forward, as a second start does.
bool SendFrontRequest(const std::string& folder) {
    std::string path;
    std::error_code ignored;
    for (const auto& e : fs::directory_iterator(folder, ignored)) {
        if (e.path().extension() == ".sock") {
            path = e.path().string();
        }
    }
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    bool sent = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
                send(fd, "VANTREL BRING-TO-FRONT 1\n", 25, MSG_NOSIGNAL) == 25;
    close(fd);
    return sent;
}

TEST(StartsTest, TwentyAtOnceLeaveExactlyOneWindow) {
    constexpr int kStarts = 20;
    // Each window waits for more requests than the others can make (they join while one is
    // pending), so the one window outlives every other start and no late start can be first.
    std::string script = "seed 1\n";
    for (int i = 0; i < kStarts + 5; ++i) {
        script += "wait-front 20000\n";
    }
    script += "pen down 15 41\npen up 15 41\n";
    for (int trial = 0; trial < 4; ++trial) {
        Scratch scratch;
        const std::string& dir = scratch.Path();
        ASSERT_FALSE(dir.empty());
        WriteFile(dir + "/game.txt", script);
        std::string desktop = "starts-" + std::to_string(getpid()) + "-" + std::to_string(trial);
        int gate[2];
        ASSERT_EQ(pipe(gate), 0);
        std::vector<pid_t> pids;
        for (int i = 0; i < kStarts; ++i) {
            std::string n = std::to_string(i);
            pids.push_back(Spawn({"--headless", "--desktop", desktop, "--events", dir + "/game.txt",
                                  "--trace", dir + "/" + n + ".jsonl"},
                                 {"XDG_RUNTIME_DIR=" + dir}, gate, dir + "/" + n + ".err"));
        }
        close(gate[0]);
        close(gate[1]); // go
        std::vector<int> codes(kStarts, -2);
        int ended = 0;
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // The others end by themselves; the window then gets requests until it has had enough.
        while (ended < kStarts && std::chrono::steady_clock::now() < until) {
            for (int i = 0; i < kStarts; ++i) {
                int status = 0;
                if (codes[i] == -2 && waitpid(pids[i], &status, WNOHANG) == pids[i]) {
                    codes[i] = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                    ++ended;
                }
            }
            if (ended == kStarts - 1) {
                SendFrontRequest(dir + "/vantrel");
            }
            usleep(2000);
        }
        int windows = 0;
        for (int i = 0; i < kStarts; ++i) {
            std::string n = std::to_string(i);
            if (codes[i] == -2) {
                kill(pids[i], SIGKILL);
                WaitFor(pids[i]);
            }
            EXPECT_EQ(codes[i], 0) << ReadFile(dir + "/" + n + ".err");
            EXPECT_EQ(ReadFile(dir + "/" + n + ".err"), "");
            std::string trace = ReadFile(dir + "/" + n + ".jsonl");
            if (!trace.empty()) {
                ++windows;
                EXPECT_NE(trace.find("\"action\":\"up\""), std::string::npos); // played on
            }
        }
        EXPECT_EQ(windows, 1) << "trial " << trial;
        // Withdrawn with the window: only the lock file stays.
        std::error_code ignored;
        for (const auto& e : fs::directory_iterator(dir + "/vantrel", ignored)) {
            EXPECT_EQ(e.path().extension(), ".lock");
        }
    }
}

struct Unsafe {
    const char* name;
    // Prepares `root` (the scratch folder) and gives the environment to run with.
    std::vector<std::string> (*plant)(const std::string& root);
    const char* reason; // in the one line on stderr, after the folder
};

std::string TmpFolder(const std::string& root) {
    return root + "/tmp/vantrel-" + std::to_string(geteuid());
}

std::vector<std::string> UnderTmp(const std::string& root) {
    mkdir((root + "/tmp").c_str(), 01777);
    chmod((root + "/tmp").c_str(), 01777);
    return {"XDG_RUNTIME_DIR=", "TMPDIR=" + root + "/tmp"};
}

const Unsafe kUnsafe[] = {
    {"OpenFolder",
     [](const std::string& root) {
         auto env = UnderTmp(root);
         mkdir(TmpFolder(root).c_str(), 0777);
         chmod(TmpFolder(root).c_str(), 0777);
         return env;
     },
     "is open to other users (mode 0777)"},
    {"SymbolicLink",
     [](const std::string& root) {
         auto env = UnderTmp(root);
         mkdir((root + "/elsewhere").c_str(), 0700);
         symlink((root + "/elsewhere").c_str(), TmpFolder(root).c_str());
         return env;
     },
     "is a symbolic link"},
    {"PlainFile",
     [](const std::string& root) {
         auto env = UnderTmp(root);
         WriteFile(TmpFolder(root), "planted");
         return env;
     },
     "is not a folder"},
    {"AnotherUsersFolder",
     [](const std::string& root) {
         auto env = UnderTmp(root);
         mkdir(TmpFolder(root).c_str(), 0700);
         if (chown(TmpFolder(root).c_str(), 65534, 65534) != 0) {
             return std::vector<std::string>{};
         }
         return env;
     },
     "belongs to another user"},
    {"WritableAbove",
     [](const std::string& root) {
         mkdir((root + "/open").c_str(), 0777);
         chmod((root + "/open").c_str(), 0777);
         return std::vector<std::string>{"XDG_RUNTIME_DIR=" + root + "/open"};
     },
     "can be changed by other users"},
    {"TooLongForASocket",
     [](const std::string& root) {
         std::string deep = root + "/" + std::string(90, 'd');
         mkdir(deep.c_str(), 0700);
         return std::vector<std::string>{"XDG_RUNTIME_DIR=" + deep};
     },
     "is too long a path for a socket"},
};

class UnsafeTest : public ::testing::TestWithParam<Unsafe> {};

TEST_P(UnsafeTest, IsNamedOnceAndTheRunGoesOnAloneTouchingNothing) {
    const Unsafe& u = GetParam();
    Scratch scratch;
    const std::string& root = scratch.Path();
    std::vector<std::string> env = u.plant(root);
    if (env.empty()) {
        GTEST_SKIP() << "needs root to plant another user's folder";
    }
    auto before = [&] {
        std::vector<std::string> seen;
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            seen.push_back(e.path().string());
        }
        return seen;
    }();
    std::string events = root + ".events";
    WriteFile(events, "seed 1\npen down 15 41\npen up 15 41\n");
    std::string trace = root + ".jsonl";
    std::string err = root + ".err";
    pid_t pid = Spawn({"--headless", "--desktop", "unsafe", "--events", events, "--trace", trace},
                      env, nullptr, err);
    EXPECT_EQ(WaitFor(pid), 0);
    std::string message = ReadFile(err);
    EXPECT_EQ(message.rfind("vantrel: running without single instance: ", 0), 0u) << message;
    EXPECT_NE(message.find(u.reason), std::string::npos) << message;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    EXPECT_NE(ReadFile(trace).find("\"action\":\"up\""), std::string::npos); // it played
    std::vector<std::string> after;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        after.push_back(e.path().string());
    }
    EXPECT_EQ(after, before);
    for (const std::string& f : {events, trace, err}) {
        std::remove(f.c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, UnsafeTest, ::testing::ValuesIn(kUnsafe),
                         [](const ::testing::TestParamInfo<Unsafe>& info) {
                             return info.param.name;
                         });

TEST(StartsTest, ALeftoverFileAtTheSocketsNameIsReplaced) {
    Scratch scratch;
    const std::string& dir = scratch.Path();
    mkdir((dir + "/vantrel").c_str(), 0700);
    WriteFile(dir + "/game.txt", "seed 1\nwait-front 20000\npen down 15 41\npen up 15 41\n");
    WriteFile(dir + "/second.txt", "seed 1\n");
    // A first run on this desktop shows the socket's name; once it has ended, a file is planted
    // there.
    std::string desktop = "leftover-" + std::to_string(getpid());
    pid_t probe = Spawn({"--headless", "--desktop", desktop, "--events", dir + "/game.txt",
                         "--trace", dir + "/first.jsonl"},
                        {"XDG_RUNTIME_DIR=" + dir}, nullptr, dir + "/first.err");
    std::string socketPath;
    for (int i = 0; i < 2000 && socketPath.empty(); ++i) {
        for (const auto& e : fs::directory_iterator(dir + "/vantrel")) {
            if (e.path().extension() == ".sock") {
                socketPath = e.path().string();
            }
        }
        usleep(5000);
    }
    ASSERT_FALSE(socketPath.empty());
    pid_t second = Spawn({"--headless", "--desktop", desktop, "--events", dir + "/second.txt"},
                         {"XDG_RUNTIME_DIR=" + dir}, nullptr, dir + "/second.err");
    EXPECT_EQ(WaitFor(second), 0);
    EXPECT_EQ(WaitFor(probe), 0) << ReadFile(dir + "/first.err");
    // Gone with its window; now a regular file takes its name, and a new first start replaces it.
    WriteFile(socketPath, "planted");
    pid_t first = Spawn({"--headless", "--desktop", desktop, "--events", dir + "/game.txt",
                         "--trace", dir + "/again.jsonl"},
                        {"XDG_RUNTIME_DIR=" + dir}, nullptr, dir + "/again.err");
    for (int i = 0; i < 2000 && !fs::is_socket(socketPath); ++i) {
        usleep(5000);
    }
    second = Spawn({"--headless", "--desktop", desktop, "--events", dir + "/second.txt"},
                   {"XDG_RUNTIME_DIR=" + dir}, nullptr, dir + "/second.err");
    EXPECT_EQ(WaitFor(second), 0);
    EXPECT_EQ(WaitFor(first), 0) << ReadFile(dir + "/again.err");
    EXPECT_EQ(ReadFile(dir + "/again.err"), "");
    EXPECT_NE(ReadFile(dir + "/again.jsonl").find("\"action\":\"up\""), std::string::npos);
}

} // namespace
