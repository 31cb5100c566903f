// channel_test.cpp: the single-instance channel around the real program. While a headless game
// runs published on a named desktop, junk on its socket (nothing, too much, near misses, a
// peer that never finishes, a flood) changes nothing: the game plays on with its invariants
// whole, an exact request and a second start of the built program are still served; a socket
// left by a crashed run is taken over; and no socket of the process is a network one.
#include "game_watch.h"

#include "game/game_state.h"

#include "hosts/native/instance_listener.h"
#include "hosts/native/native_parts.h"

#include <vantrel/window.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using vantrel::HostEvent;
using Kind = vantrel::HostEvent::Kind;

// The program's window class and title (strings 3 and 1 of its resources).
const std::u16string kClass = u"VANTREL";
const std::u16string kTitle = u"Vantrel";

int Connect(const std::string& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Sends the bytes and hangs up without waiting for the listener.
bool Send(const std::string& path, const std::string& bytes) {
    int fd = Connect(path);
    if (fd < 0) {
        return false;
    }
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            break; // the listener may hang up on an oversized request before it is all sent
        }
        sent += static_cast<std::size_t>(n);
    }
    shutdown(fd, SHUT_WR);
    close(fd);
    return true;
}

std::set<unsigned long> InodesIn(const char* table, int column) {
    std::set<unsigned long> inodes;
    std::ifstream in(table);
    std::string line;
    std::getline(in, line); // the heading
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string field;
        for (int i = 0; i <= column && fields >> field; ++i) {
            if (i == column) {
                inodes.insert(std::strtoul(field.c_str(), nullptr, 10));
            }
        }
    }
    return inodes;
}

struct Sockets {
    int unixSockets = 0;
    int networkSockets = 0;
    int unknown = 0;
};

// Every socket the process holds, sorted by family through the kernel's tables.
Sockets ScanSockets() {
    std::set<unsigned long> unixInodes = InodesIn("/proc/self/net/unix", 6);
    std::set<unsigned long> network;
    for (const char* t : {"/proc/self/net/tcp", "/proc/self/net/tcp6", "/proc/self/net/udp",
                          "/proc/self/net/udp6", "/proc/self/net/raw", "/proc/self/net/raw6",
                          "/proc/self/net/udplite", "/proc/self/net/udplite6"}) {
        std::set<unsigned long> s = InodesIn(t, 9);
        network.insert(s.begin(), s.end());
    }
    Sockets out;
    DIR* dir = opendir("/proc/self/fd");
    if (dir == nullptr) {
        return out;
    }
    while (dirent* entry = readdir(dir)) {
        char target[64] = {0};
        std::string link = std::string("/proc/self/fd/") + entry->d_name;
        if (readlink(link.c_str(), target, sizeof(target) - 1) <= 0) {
            continue;
        }
        unsigned long inode = 0;
        if (std::sscanf(target, "socket:[%lu]", &inode) != 1) {
            continue;
        }
        if (network.count(inode) != 0) {
            ++out.networkSockets;
        } else if (unixInodes.count(inode) != 0) {
            ++out.unixSockets;
        } else {
            ++out.unknown; // netlink and the like: not reachable from the network either
        }
    }
    closedir(dir);
    return out;
}

class ChannelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A runtime folder of the test's own, gone with it (the second start inherits it).
        std::string pattern = ::testing::TempDir() + "vantrel-channel-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        runtime_ = pattern;
        setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
        desktop_ = "instance-test-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name();
        vantrel::SetRendezvous(&vantrel::SocketRendezvous());
        vantrel::SetDesktopName(desktop_);
        path_ = vantrel::SocketRendezvousPath(kClass, kTitle);
        ASSERT_FALSE(path_.empty());
    }
    void TearDown() override {
        vantrel::SetDesktopName("");
        vantrel::SetRendezvous(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(runtime_, ignored);
    }

    std::string runtime_;
    std::string desktop_;
    std::string path_;
};

int fronts = 0;

void CountFronts(const HostEvent& e) {
    fronts += e.kind == Kind::BringToFront ? 1 : 0;
}

// Requests reach the window system only between feeds: while fewer than `count` came, and for
// two seconds at most, the feed hands it wake-ups.
struct FrontWait {
    int count = 0;
    std::chrono::steady_clock::time_point deadline;
    bool timedOut = false;

    void Start(int wanted) {
        count = wanted;
        deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    }
    // True while the feed should go on waiting; then `e` is a wake-up.
    bool Waiting(HostEvent& e) {
        if (fronts >= count) {
            return false;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            timedOut = true;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        e.kind = Kind::Wake;
        return true;
    }
};

void QueueDrags(std::deque<HostEvent>& out, int count) {
    for (int i = 0; i < count; ++i) {
        int cell = (i * 11) % 56;
        int x = (cell % 8) * 30 + 15;
        int y = (cell / 8) * 30 + 15 + vantrel::watch::kClientTop;
        for (Kind k : {Kind::PenDown, Kind::PenMove, Kind::PenUp}) {
            HostEvent e;
            e.kind = k;
            e.x = x;
            e.y = k == Kind::PenDown ? y : y + 30;
            out.push_back(e);
        }
    }
}

// Hands out the next of the events a feed has queued; false when none waits.
bool TakePending(std::deque<HostEvent>& pending, HostEvent& e) {
    if (pending.empty()) {
        return false;
    }
    e = pending.front();
    pending.pop_front();
    return true;
}

int RunSecondStart(const std::string& desktop, const std::string& trace = "") {
    pid_t child = fork();
    if (child == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        if (!trace.empty()) {
            execl(VANTREL_PROGRAM, VANTREL_PROGRAM, "--headless", "--desktop", desktop.c_str(),
                  "--trace", trace.c_str(), static_cast<char*>(nullptr));
        }
        execl(VANTREL_PROGRAM, VANTREL_PROGRAM, "--headless", "--desktop", desktop.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(ChannelTest, JunkChangesNothingAndTheChannelStaysServed) {
    // A socket file nobody listens on, as a killed run leaves it: the program takes it over.
    unlink(path_.c_str());
    int stale = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path_.c_str(), sizeof(addr.sun_path) - 1);
    ASSERT_EQ(bind(stale, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    close(stale);
    ASSERT_LT(Connect(path_), 0);

    const std::string request = vantrel::win::kBringToFrontRequest;
    std::string wrongCase = request;
    wrongCase[8] = 'b';
    fronts = 0;
    int step = 0;
    int secondStart = -1;
    bool published = false;
    bool junkSent = true;
    FrontWait wait;
    Sockets duringRun;
    struct stat dirStat {};
    std::uint64_t framesBeforeJunk = 0;
    std::uint64_t framesAfterJunk = 0;
    std::deque<HostEvent> pending;
    int held = -1;

    auto feed = [&](HostEvent& e) {
        if (TakePending(pending, e)) {
            return true;
        }
        switch (step++) {
        case 0: { // the game is up and published
            vantrel::SetInputObserver(CountFronts);
            int probe = Connect(path_);
            published = probe >= 0;
            if (probe >= 0) {
                close(probe);
            }
            std::string dir = path_.substr(0, path_.rfind('/'));
            stat(dir.c_str(), &dirStat);
            duringRun = ScanSockets();
            QueueDrags(pending, 10);
            e.kind = Kind::Wake;
            return true;
        }
        case 1: // junk of every kind, a flood of it, and a peer that never finishes
            framesBeforeJunk = vantrel::PresentedFrames();
            held = Connect(path_);
            junkSent = held >= 0;
            for (const std::string& junk :
                 {std::string(), std::string("HELLO\n"), request.substr(0, request.size() - 1),
                  request + "X", request + request, wrongCase, std::string(65536, 'V'),
                  std::string("\0\0\0\0", 4)}) {
                junkSent = Send(path_, junk) && junkSent;
            }
            for (int i = 0; i < 100; ++i) {
                junkSent = Send(path_, std::string(static_cast<std::size_t>(i), 'x')) && junkSent;
            }
            QueueDrags(pending, 20);
            e.kind = Kind::Wake;
            return true;
        case 2: // the game has played on; the exact request still counts
            framesAfterJunk = vantrel::PresentedFrames();
            if (held >= 0) {
                close(held);
            }
            Send(path_, request);
            wait.Start(1);
            e.kind = Kind::Wake;
            return true;
        case 3:
            if (wait.Waiting(e)) {
                --step;
                return true;
            }
            // And so does a second start of the built program.
            secondStart = RunSecondStart(desktop_);
            wait.Start(2);
            e.kind = Kind::Wake;
            return true;
        case 4:
            if (wait.Waiting(e)) {
                --step;
                return true;
            }
            e.kind = Kind::Wake;
            return true;
        default:
            return false;
        }
    };
    int broken = 0;
    std::string firstBroken;
    vantrel::watch::Figures f = vantrel::watch::RunWatchedGame(feed, 7, [&](const std::string& w) {
        if (broken++ == 0) {
            firstBroken = w;
        }
    });

    EXPECT_TRUE(published);
    EXPECT_TRUE(junkSent);
    EXPECT_EQ(broken, 0) << firstBroken;
    EXPECT_EQ(f.exitCode, 0);
    EXPECT_GT(framesAfterJunk, framesBeforeJunk); // the moves after the junk were drawn
    EXPECT_FALSE(wait.timedOut);
    EXPECT_EQ(fronts, 2);
    EXPECT_EQ(secondStart, 0);
    // The rendezvous lives in a directory of this user's alone.
    EXPECT_TRUE(S_ISDIR(dirStat.st_mode));
    EXPECT_EQ(dirStat.st_uid, geteuid());
    EXPECT_EQ(dirStat.st_mode & 077, 0u);
    EXPECT_GE(duringRun.unixSockets, 1); // the listener
    EXPECT_EQ(duringRun.networkSockets, 0);
    // Withdrawn with the window.
    struct stat st;
    EXPECT_NE(lstat(path_.c_str(), &st), 0);
}

// Sends the bytes and waits until the listener has hung up: it has served the connection.
void SendAndWaitServed(const std::string& path, const std::string& bytes) {
    int fd = Connect(path);
    if (fd < 0) {
        return;
    }
    (void)!send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    shutdown(fd, SHUT_WR);
    char c;
    (void)!recv(fd, &c, 1, 0);
    close(fd);
}

TEST_F(ChannelTest, ABusyListenerAndAFloodLeaveOneWindowThatStillTakesInput) {
    const std::string request = vantrel::win::kBringToFrontRequest;
    fronts = 0;
    int step = 0;
    int busy = 0;
    int secondStart = -1;
    std::string secondTrace = runtime_ + "/second.jsonl";
    int frontsAfterFlood = -1;
    std::uint64_t framesAfterFlood = 0;
    std::uint64_t framesAtTap = 0;
    int selectedAfterTap = -2;
    std::deque<HostEvent> pending;
    auto feed = [&](HostEvent& e) {
        if (TakePending(pending, e)) {
            return true;
        }
        switch (step++) {
        case 0:
            vantrel::SetInputObserver(CountFronts);
            e.kind = Kind::Wake;
            return true;
        case 1: {
            // Every serving place and the whole backlog taken by peers that never speak.
            std::vector<int> idle;
            for (int i = 0; i < 200; ++i) {
                int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
                sockaddr_un addr{};
                addr.sun_family = AF_UNIX;
                std::strncpy(addr.sun_path, path_.c_str(), sizeof(addr.sun_path) - 1);
                if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
                    close(fd);
                    break;
                }
                idle.push_back(fd);
            }
            busy = static_cast<int>(idle.size());
            // A second start meanwhile makes no window.
            secondStart = RunSecondStart(desktop_, secondTrace);
            for (int fd : idle) {
                close(fd);
            }
            // Then a flood of valid requests, all while the window system is busy here.
            for (int i = 0; i < 3000; ++i) {
                Send(path_, request);
            }
            SendAndWaitServed(path_, request);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            e.kind = Kind::Wake;
            return true;
        }
        case 2: // the flood has been taken: a tap on the first gem
            frontsAfterFlood = fronts;
            framesAfterFlood = vantrel::PresentedFrames();
            for (Kind k : {Kind::PenDown, Kind::PenUp}) {
                HostEvent tap;
                tap.kind = k;
                tap.x = 15;
                tap.y = 15 + vantrel::watch::kClientTop;
                pending.push_back(tap);
            }
            framesAtTap = vantrel::PresentedFrames();
            e.kind = Kind::Wake;
            return true;
        case 3:
            selectedAfterTap = GameState.firstCell;
            e.kind = Kind::Wake;
            return true;
        default:
            return false;
        }
    };
    vantrel::watch::Figures f =
        vantrel::watch::RunWatchedGame(feed, 3, [](const std::string& w) { ADD_FAILURE() << w; });
    EXPECT_EQ(f.exitCode, 0);
    EXPECT_GE(busy, vantrel::win::kMaxServed);
    // It was answered, and ended as a second start: asked for a trace, it wrote none.
    EXPECT_EQ(secondStart, 3);
    EXPECT_FALSE(std::filesystem::exists(secondTrace)) << "the second start wrote a trace";
    // Over three thousand requests, and the second start's, joined into one or two raises.
    EXPECT_GE(frontsAfterFlood, 1);
    EXPECT_LE(frontsAfterFlood, 2);
    EXPECT_LE(framesAtTap - framesAfterFlood, 2u);
    EXPECT_EQ(selectedAfterTap, 0); // the tap right after was taken
}

TEST_F(ChannelTest, NoSocketOfTheProcessIsANetworkOne) {
    // A scan that would see one: a TCP socket of the test's own is counted as such.
    int tcp = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(tcp, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(tcp, reinterpret_cast<sockaddr*>(&local), sizeof(local)), 0);
    ASSERT_EQ(listen(tcp, 1), 0);
    EXPECT_EQ(ScanSockets().networkSockets, 1);
    close(tcp);

    Sockets seen;
    bool looked = false;
    auto feed = [&](HostEvent& e) {
        if (looked) {
            return false;
        }
        looked = true;
        seen = ScanSockets();
        e.kind = Kind::Wake;
        return true;
    };
    vantrel::watch::RunWatchedGame(feed, 1, [](const std::string& why) { ADD_FAILURE() << why; });
    ASSERT_TRUE(looked);
    EXPECT_GE(seen.unixSockets, 1);
    EXPECT_EQ(seen.networkSockets, 0);
    EXPECT_EQ(ScanSockets().networkSockets, 0);
}

} // namespace
