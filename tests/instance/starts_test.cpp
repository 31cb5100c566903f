// starts_test.cpp: the built program started many times at once on one desktop, and on
// rendezvous folders it must not trust. However the starts race, exactly one makes a window and
// the rest bring it forward and end (with 3 when asked for outputs they cannot write); a copy
// that does not answer, or something else at the socket's name, is said on stderr and ends the
// start with 1; an unsafe folder is named once on stderr and the run goes on alone, touching
// nothing there.
#include <gtest/gtest.h>

#include "run_program.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <utility>
#include <chrono>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using apptest::FileExists;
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
        int winner = -1;
        for (int i = 0; i < kStarts; ++i) {
            if (codes[i] == -2) {
                kill(pids[i], SIGKILL);
                WaitFor(pids[i]);
            }
            std::string trace = ReadFile(dir + "/" + std::to_string(i) + ".jsonl");
            if (!trace.empty()) {
                ++windows;
                winner = i;
                EXPECT_NE(trace.find("\"action\":\"up\""), std::string::npos); // played on
            }
        }
        EXPECT_EQ(windows, 1) << "trial " << trial;
        // The window's run ends with 0; every other start, asked for a trace it cannot write,
        // says it ended as a second start of that window's process, and writes none.
        const std::string second = "vantrel: ended as a second start: the running copy (pid " +
                                   std::to_string(winner >= 0 ? pids[winner] : 0) +
                                   ") was brought to the front; nothing was played and no "
                                   "output written\n";
        for (int i = 0; i < kStarts; ++i) {
            std::string n = std::to_string(i);
            std::string err = ReadFile(dir + "/" + n + ".err");
            EXPECT_EQ(codes[i], i == winner ? 0 : 3) << err;
            EXPECT_EQ(err, i == winner ? "" : second);
            EXPECT_EQ(i == winner, FileExists(dir + "/" + n + ".jsonl")) << n;
        }
        // Withdrawn with the window: only the lock file stays.
        std::error_code ignored;
        for (const auto& e : fs::directory_iterator(dir + "/vantrel", ignored)) {
            EXPECT_EQ(e.path().extension(), ".lock");
        }
    }
}

// The socket and the lock file of a desktop's name, as a first run shows them; the run has
// ended when this returns, leaving the lock file (as every run does) and no socket.
struct NamePaths {
    std::string socket;
    std::string lock;
};

std::string SocketIn(const std::string& folder) {
    std::error_code ignored;
    for (const auto& e : fs::directory_iterator(folder, ignored)) {
        if (e.path().extension() == ".sock") {
            return e.path().string();
        }
    }
    return "";
}

// Starts a first copy that waits for requests; its pid once its socket is there, else -1.
pid_t StartWaitingCopy(const std::string& dir, const std::string& desktop) {
    WriteFile(dir + "/wait.txt", "seed 1\nwait-front 60000\nwait-front 60000\n");
    pid_t pid = Spawn({"--headless", "--desktop", desktop, "--events", dir + "/wait.txt"},
                      {"XDG_RUNTIME_DIR=" + dir}, nullptr, dir + "/first.err");
    for (int i = 0; i < 4000 && SocketIn(dir + "/vantrel").empty(); ++i) {
        usleep(5000);
    }
    return SocketIn(dir + "/vantrel").empty() ? -1 : pid;
}

NamePaths PathsOf(const std::string& dir, const std::string& desktop) {
    NamePaths paths;
    pid_t first = StartWaitingCopy(dir, desktop);
    if (first < 0) {
        return paths;
    }
    paths.socket = SocketIn(dir + "/vantrel");
    paths.lock = paths.socket.substr(0, paths.socket.size() - 5) + ".lock";
    kill(first, SIGTERM);
    WaitFor(first);
    return paths;
}

// In a child of the test: holds the name's lock as a first copy does (its pid in the file), then
// does `serve` with the socket's path and waits to be killed.
pid_t HoldName(const NamePaths& paths, void (*serve)(const std::string& socket)) {
    int ready[2];
    if (pipe(ready) != 0) {
        return -1;
    }
    pid_t pid = fork();
    if (pid != 0) {
        close(ready[1]);
        char c = 0;
        bool held = read(ready[0], &c, 1) == 1;
        close(ready[0]);
        return held ? pid : -1;
    }
    close(ready[0]);
    setpgid(0, 0); // a group of its own, killed whole after
    int fd = open(paths.lock.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0 || flock(fd, LOCK_EX | LOCK_NB) != 0) {
        _exit(1);
    }
    std::string named = std::to_string(getpid()) + "\n";
    if (ftruncate(fd, 0) != 0 || write(fd, named.data(), named.size()) < 0) {
        _exit(1);
    }
    serve(paths.socket);
    (void)!write(ready[1], "r", 1);
    for (;;) {
        pause();
    }
}

// A listener at the socket's name that answers every request with kAnswer (empty: hangs up).
template <const char* kAnswer> void Listen(const std::string& socketPath) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, socketPath.c_str(), sizeof(addr.sun_path) - 1);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || listen(fd, 64) != 0) {
        _exit(1);
    }
    if (fork() != 0) {
        return; // the child serves; the holder goes on to say it is ready
    }
    for (;;) {
        int peer = accept(fd, nullptr, nullptr);
        char c;
        while (peer >= 0 && read(peer, &c, 1) > 0) {
        }
        (void)!send(peer, kAnswer, std::strlen(kAnswer), MSG_NOSIGNAL);
        close(peer);
    }
}

constexpr char kJunk[] = "HELLO\n";
constexpr char kNothing[] = "";

struct Unanswered {
    const char* name;
    // Takes the name in its own way; the process that holds it (its group is killed after).
    pid_t (*hold)(const NamePaths& paths, const std::string& dir, const std::string& desktop);
    const char* problem; // the line after "vantrel: ", @PID the holder, @SOCKET the socket
};

const Unanswered kUnanswered[] = {
    {"AStoppedCopy",
     [](const NamePaths&, const std::string& dir, const std::string& desktop) {
         pid_t pid = StartWaitingCopy(dir, desktop);
         if (pid > 0) {
             kill(pid, SIGSTOP);
         }
         return pid;
     },
     "the running copy (pid @PID) does not answer"},
    {"AHolderThatNeverListens",
     [](const NamePaths& paths, const std::string&, const std::string&) {
         return HoldName(paths, [](const std::string&) {});
     },
     "the running copy (pid @PID) does not answer"},
    {"APlainFileAtTheSocketsName",
     [](const NamePaths& paths, const std::string&, const std::string&) {
         return HoldName(paths, [](const std::string& socket) { WriteFile(socket, "planted"); });
     },
     "the running copy (pid @PID) cannot be reached: @SOCKET is not a socket"},
    {"AListenerThatAnswersJunk",
     [](const NamePaths& paths, const std::string&, const std::string&) {
         return HoldName(paths, Listen<kJunk>);
     },
     "@SOCKET answers, but not as a running copy does (pid @PID)"},
    {"AListenerThatHangsUp",
     [](const NamePaths& paths, const std::string&, const std::string&) {
         return HoldName(paths, Listen<kNothing>);
     },
     "the running copy (pid @PID) hung up without an answer"},
};

class UnansweredTest : public ::testing::TestWithParam<Unanswered> {};

// Four starts at once meet a name that is held by nothing that answers: each says so, naming the
// holder, and ends with 1 within the waits' bounds; none makes a window.
TEST_P(UnansweredTest, IsSaidAndEndsTheStartWithOne) {
    const Unanswered& u = GetParam();
    Scratch scratch;
    const std::string& dir = scratch.Path();
    std::string desktop = std::string("unanswered-") + u.name + "-" + std::to_string(getpid());
    NamePaths paths = PathsOf(dir, desktop);
    ASSERT_FALSE(paths.socket.empty());
    pid_t holder = u.hold(paths, dir, desktop);
    ASSERT_GT(holder, 0);
    std::string problem = u.problem;
    for (auto [mark, value] : {std::pair<std::string, std::string>{"@PID", std::to_string(holder)},
                               {"@SOCKET", paths.socket}}) {
        for (std::size_t at; (at = problem.find(mark)) != std::string::npos;) {
            problem.replace(at, mark.size(), value);
        }
    }
    constexpr int kStarts = 4;
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> pids;
    for (int i = 0; i < kStarts; ++i) {
        pids.push_back(Spawn({"--headless", "--desktop", desktop, "--trace",
                              dir + "/" + std::to_string(i) + ".jsonl"},
                             {"XDG_RUNTIME_DIR=" + dir}, gate,
                             dir + "/" + std::to_string(i) + ".err"));
    }
    close(gate[0]);
    auto started = std::chrono::steady_clock::now();
    close(gate[1]);
    for (int i = 0; i < kStarts; ++i) {
        std::string n = std::to_string(i);
        EXPECT_EQ(WaitFor(pids[i]), 1) << ReadFile(dir + "/" + n + ".err");
        EXPECT_EQ(ReadFile(dir + "/" + n + ".err"), "vantrel: " + problem + "\n");
        EXPECT_FALSE(FileExists(dir + "/" + n + ".jsonl"));
    }
    // Five seconds for the holder to listen, one to connect, five for the answer, at most.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    kill(holder, SIGCONT);
    kill(-holder, SIGKILL); // a listener's own child too, in a group of the holder's
    kill(holder, SIGKILL);
    WaitFor(holder);
}

INSTANTIATE_TEST_SUITE_P(Table, UnansweredTest, ::testing::ValuesIn(kUnanswered),
                         [](const ::testing::TestParamInfo<Unanswered>& info) {
                             return info.param.name;
                         });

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
