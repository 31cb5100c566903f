// single_instance_test.cpp: the desktop rendezvous between processes: a second start finds the
// first one's window and brings it to the front; junk, slow and foreign peers are ignored; a
// socket left by a crashed run is replaced; private desktops see nothing of each other.
#include "win_fixture.h"

#include "hosts/native/instance_listener.h"
#include "hosts/native/native_parts.h"
#include "win/instance_calls.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace wintest;
using K = vantrel::HostEvent::Kind;

namespace {

int Connect(const std::string& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Sends bytes, optionally leaves the connection open, and waits until the listener hangs up;
// what it answered before that.
std::string SendAndWaitForHangUp(const std::string& path, const std::string& bytes, bool finish) {
    int fd = Connect(path);
    EXPECT_GE(fd, 0);
    if (fd < 0) {
        return "";
    }
    if (!bytes.empty()) {
        EXPECT_EQ(send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(bytes.size()));
    }
    if (finish) {
        shutdown(fd, SHUT_WR);
    }
    // Until the listener hangs up (a reset when it left data unread).
    std::string answer;
    char c;
    while (recv(fd, &c, 1, 0) == 1) {
        answer += c;
    }
    close(fd);
    return answer;
}

class SingleInstanceTest : public WinTest {
  protected:
    void SetUp() override {
        WinTest::SetUp();
        // A runtime folder of the test's own, gone with it.
        std::string pattern = ::testing::TempDir() + "vantrel-instance-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        runtime_ = pattern;
        const char* saved = std::getenv("XDG_RUNTIME_DIR");
        savedRuntime_ = saved != nullptr ? std::optional<std::string>(saved) : std::nullopt;
        setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
        desktop_ = "test-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name();
        vantrel::SetRendezvous(&vantrel::SocketRendezvous());
        vantrel::SetDesktopName(desktop_);
        RegisterTestClass();
        // One host for the whole test, as for a program: the listener hands requests to it, and
        // each wait for input lasts a little when nothing is scripted.
        host_ = vantrel::MakeHeadlessHost(nullptr, kIdleMs);
        vantrel::SetHost(host_.get());
    }
    void TearDown() override {
        WinTest::TearDown();
        vantrel::SetDesktopName("");
        vantrel::SetRendezvous(nullptr);
        if (savedRuntime_) {
            setenv("XDG_RUNTIME_DIR", savedRuntime_->c_str(), 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
        std::error_code ignored;
        std::filesystem::remove_all(runtime_, ignored);
    }
    std::string runtime_;
    std::optional<std::string> savedRuntime_;
    static constexpr int kIdleMs = 1000;
    // Counts the bring-to-front requests that reach the window system before it has had no
    // input for kIdleMs.
    int FrontRequests() {
        static int count;
        count = 0;
        vantrel::SetInputObserver(
            [](const vantrel::HostEvent& e) { count += e.kind == K::BringToFront ? 1 : 0; });
        MSG msg;
        // Each wait lasts `ms` at most; the end of input then closes the window.
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
            if (msg.message == WM_CLOSE) {
                break;
            }
            DispatchMessageW(&msg);
        }
        vantrel::SetInputObserver(nullptr);
        vantrel::win::Sys().closeFallbackPosted = false;
        return count;
    }
    std::string desktop_;
};

TEST_F(SingleInstanceTest, ASecondProcessFindsTheWindowAndBringsItToTheFront) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The second start: it makes nothing, finds the first window and asks for it.
        char c;
        if (read(ready[0], &c, 1) != 1) {
            _exit(10);
        }
        HWND found = FindWindowW(u"TESTWND", u"First");
        if (found == nullptr) {
            _exit(11);
        }
        if (IsWindow(found)) {
            _exit(12); // a stand-in, not one of this process's windows
        }
        HWND flagged = reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(found) | 1);
        _exit(SetForegroundWindow(flagged) ? 0 : 13);
    }
    HWND first = MakeDefaultWindow(u"First");
    UpdateWindow(first);
    HWND other = MakeDefaultWindow(u"Other");
    SetForegroundWindow(other);
    ASSERT_EQ(write(ready[1], "g", 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    Hook() = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        return m == WM_CLOSE ? 0 : DefWindowProcW(h, m, w, l);
    };
    EXPECT_EQ(FrontRequests(), 1);
    EXPECT_EQ(vantrel::win::ActiveWindow(), reinterpret_cast<std::uintptr_t>(first));
    close(ready[0]);
    close(ready[1]);
}

TEST_F(SingleInstanceTest, OnlyTheExactRequestCounts) {
    HWND first = MakeDefaultWindow(u"First");
    ASSERT_NE(first, nullptr);
    std::string path = vantrel::SocketRendezvousPath(u"TESTWND", u"First");
    ASSERT_FALSE(path.empty());
    const std::string request = vantrel::win::kBringToFrontRequest;
    std::string wrongCase = request;
    wrongCase[0] = 'v';
    // Each is dropped without an answer.
    EXPECT_EQ(SendAndWaitForHangUp(path, "", true), "");
    EXPECT_EQ(SendAndWaitForHangUp(path, "HELLO\n", true), "");
    EXPECT_EQ(SendAndWaitForHangUp(path, request.substr(0, request.size() - 1), true), "");
    EXPECT_EQ(SendAndWaitForHangUp(path, request + "X", true), "");
    EXPECT_EQ(SendAndWaitForHangUp(path, std::string(4096, 'V'), false), "");
    // Too slow: dropped at the timeout.
    EXPECT_EQ(SendAndWaitForHangUp(path, request.substr(0, 5), false), "");
    EXPECT_EQ(SendAndWaitForHangUp(path, wrongCase, true), "");
    Hook() = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        return m == WM_CLOSE ? 0 : DefWindowProcW(h, m, w, l);
    };
    EXPECT_EQ(FrontRequests(), 0);
    // Still serving after all that, and the exact request is answered once it is handed on.
    EXPECT_EQ(SendAndWaitForHangUp(path, request, true), vantrel::win::kBringToFrontAnswer);
    EXPECT_EQ(FrontRequests(), 1);
}

TEST_F(SingleInstanceTest, ARequestFromAnotherUserIsRefused) {
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    const std::string request = vantrel::win::kBringToFrontRequest;
    ASSERT_EQ(send(pair[1], request.data(), request.size(), 0),
              static_cast<ssize_t>(request.size()));
    shutdown(pair[1], SHUT_WR);
    EXPECT_EQ(vantrel::win::ServeConnection(pair[0], geteuid() + 1),
              vantrel::win::Served::WrongUser);
    close(pair[0]);
    close(pair[1]);
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    send(pair[1], request.data(), request.size(), 0);
    shutdown(pair[1], SHUT_WR);
    EXPECT_EQ(vantrel::win::ServeConnection(pair[0], geteuid()),
              vantrel::win::Served::BringToFront);
    close(pair[0]);
    close(pair[1]);

    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to act as another user";
    }
    HWND first = MakeDefaultWindow(u"First");
    ASSERT_NE(first, nullptr);
    std::string path = vantrel::SocketRendezvousPath(u"TESTWND", u"First");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) {
            _exit(20);
        }
        // The private directory keeps the socket out of reach, and the rendezvous (this user's
        // own) knows no such window.
        if (Connect(path) >= 0) {
            _exit(21);
        }
        _exit(vantrel::win::FindPublishedWindow(u"TESTWND", u"First") == nullptr ? 0 : 22);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    struct stat st;
    std::string dir = path.substr(0, path.rfind('/'));
    ASSERT_EQ(stat(dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);
    EXPECT_EQ(st.st_uid, geteuid());
    DestroyWindow(first);

    // With the directory opened up (a directory of the test's own), another user reaches the
    // socket, and the listener still refuses its request by the peer's credentials.
    std::string opened = runtime_ + "/opened";
    ASSERT_EQ(mkdir(opened.c_str(), 0700), 0);
    const char* tmpl = opened.c_str();
    setenv("XDG_RUNTIME_DIR", tmpl, 1);
    HWND open = MakeDefaultWindow(u"Open");
    std::string openPath = vantrel::SocketRendezvousPath(u"TESTWND", u"Open");
    ASSERT_EQ(openPath.rfind(tmpl, 0), 0u);
    chmod(runtime_.c_str(), 0711);
    chmod(tmpl, 0711);
    chmod(openPath.substr(0, openPath.rfind('/')).c_str(), 0711);
    chmod(openPath.c_str(), 0777);
    child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) {
            _exit(40);
        }
        int fd = Connect(openPath);
        if (fd < 0) {
            _exit(41);
        }
        // The listener may hang up on a stranger before the request is through; either way
        // nothing may come of it.
        const std::string request = vantrel::win::kBringToFrontRequest;
        (void)!send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        shutdown(fd, SHUT_WR);
        char c;
        (void)!recv(fd, &c, 1, 0);
        _exit(0);
    }
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    Hook() = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        return m == WM_CLOSE ? 0 : DefWindowProcW(h, m, w, l);
    };
    EXPECT_EQ(FrontRequests(), 0);
    DestroyWindow(open);
}

TEST_F(SingleInstanceTest, AStaleSocketFromACrashedRunIsReplaced) {
    std::string path = vantrel::SocketRendezvousPath(u"TESTWND", u"First");
    ASSERT_FALSE(path.empty());
    // A socket file nobody listens on, as a killed process leaves it.
    unlink(path.c_str());
    int stale = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
    ASSERT_EQ(bind(stale, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    close(stale);
    ASSERT_LT(Connect(path), 0);
    // The find takes the name's lock and leaves the socket be: only the holder replaces it.
    EXPECT_EQ(FindWindowW(u"TESTWND", u"First"), nullptr);
    struct stat before;
    ASSERT_EQ(lstat(path.c_str(), &before), 0);
    EXPECT_TRUE(S_ISSOCK(before.st_mode));
    HWND first = MakeDefaultWindow(u"First");
    ASSERT_NE(first, nullptr);
    int live = Connect(path);
    EXPECT_GE(live, 0); // the new instance listens there now
    close(live);
    DestroyWindow(first);
    struct stat st;
    EXPECT_NE(lstat(path.c_str(), &st), 0); // withdrawn with its window
}

// A forked child of a threaded process can inherit a sanitizer allocator lock that another thread
// held; the leak check at its exit would then wait for ever. A child that ends through exit (to
// run the window system's exit-time code) skips that check.
bool inForkedChild = false;

TEST_F(SingleInstanceTest, PrivateAndOtherDesktopsSeeNothing) {
    HWND first = MakeDefaultWindow(u"First");
    ASSERT_NE(first, nullptr);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Another process: only the rendezvous can tell it of the parent's window.
        inForkedChild = true;
        using vantrel::win::FindPublishedWindow;
        vantrel::SetDesktopName("");
        if (FindPublishedWindow(u"TESTWND", u"First") != nullptr) {
            _exit(30);
        }
        vantrel::SetDesktopName(desktop_ + "-elsewhere");
        if (FindPublishedWindow(u"TESTWND", u"First") != nullptr) {
            _exit(31);
        }
        vantrel::SetDesktopName(desktop_);
        if (FindPublishedWindow(u"TESTWND", u"Second") != nullptr) {
            _exit(32);
        }
        int code = FindPublishedWindow(u"TESTWND", u"First") != nullptr ? 0 : 33;
        // Letting go of the forked copy of the window leaves the parent's listener alone.
        vantrel::ResetWindowSystem();
        std::exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    int live = Connect(vantrel::SocketRendezvousPath(u"TESTWND", u"First"));
    EXPECT_GE(live, 0);
    close(live);
    // A forged stand-in brings nothing forward.
    EXPECT_FALSE(SetForegroundWindow(reinterpret_cast<HWND>(0xF0010004)));
}

} // namespace

// LeakSanitizer asks this before its check at exit.
extern "C" int __lsan_is_turned_off() {
    return inForkedChild ? 1 : 0;
}
