// single_instance.cpp: the desktop rendezvous. The first instance listens on a Unix domain
// socket in a directory only its user can reach; a second start connects to it to learn that
// the window exists, and sends one fixed request to bring it to the front. A background thread
// serves the socket and hands requests to the host thread-safely. Nothing here is reachable
// from the network (AF_UNIX only).
#include "win/input_queue.h"
#include "win/single_instance.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include "win/win_state.h"
#include "utf8.h"

namespace vantrel::win {
namespace {

// Stand-ins for other processes' windows: a kind of their own, refused by every window call.
constexpr auto kProxyKind = static_cast<HandleKind>(15);

struct Proxy {
    std::string path;
};

struct Published {
    pid_t owner = 0; // the process that listens; a forked child only lets go of its copies
    std::uintptr_t window = 0;
    std::string path;
    ino_t inode = 0;
    int listenFd = -1;
    int stopPipe[2] = {-1, -1};
    std::thread thread;
};

void StopListening(Published& p);

struct Rendezvous {
    std::string desktop; // empty: private to this process
    std::unique_ptr<Published> published;
    HandleTable<Proxy> proxies{kProxyKind};
    std::map<std::string, std::uintptr_t> proxyByPath;
    // A program that ends with its window still published stops the listener on the way out.
    ~Rendezvous() {
        if (published) {
            StopListening(*published);
        }
    }
};

Rendezvous& R() {
    static Rendezvous r;
    return r;
}

std::uint64_t Fnv1a(const std::string& s) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) {
        h = (h ^ c) * 1099511628211ull;
    }
    return h;
}

// A directory of this user's alone: owned by it, a real directory, no access for others.
bool PrivateDirectory(const std::string& dir) {
    struct stat st;
    if (dir.empty() || lstat(dir.c_str(), &st) != 0) {
        return false;
    }
    return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

std::string RendezvousDirectory() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        if (runtime[0] == '/' && PrivateDirectory(runtime)) {
            return runtime;
        }
    }
    std::string fallback = "/tmp/vantrel-" + std::to_string(geteuid());
    if (mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST) {
        return {};
    }
    return PrivateDirectory(fallback) ? fallback : std::string{};
}

bool MakeAddress(const std::string& path, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof(addr));
    addr.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof(addr.sun_path)) {
        return false;
    }
    std::memcpy(addr.sun_path, path.c_str(), path.size());
    return true;
}

// Connects without waiting; -1 with errno set when nobody listens there.
int ConnectTo(const std::string& path) {
    sockaddr_un addr;
    if (!MakeAddress(path, addr)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return -1;
    }
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
        int saved = errno;
        close(fd);
        errno = saved;
        return -1;
    }
    return fd;
}

// A socket left behind by a run that crashed: nobody listens on it any more.
void RemoveIfStale(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == geteuid()) {
        unlink(path.c_str());
    }
}

long long NowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void Listen(Published* p, Host* host) {
    for (;;) {
        pollfd fds[2] = {{p->listenFd, POLLIN, 0}, {p->stopPipe[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if ((fds[1].revents & (POLLIN | POLLHUP)) != 0) {
            return;
        }
        if ((fds[0].revents & POLLIN) == 0) {
            continue;
        }
        int fd = accept4(p->listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        if (ServeConnection(fd, geteuid()) == Served::BringToFront) {
            HostEvent e;
            e.kind = HostEvent::Kind::BringToFront;
            QueueInput(e);
            host->Wake();
        }
        close(fd);
    }
}

void StopListening(Published& p) {
    if (p.owner != getpid()) {
        // A forked copy: the listener thread and the socket belong to the parent. The copy's
        // thread object names no thread here; it is left behind rather than joined.
        // Never freed, not even at exit, so the copies stay reachable to a leak checker.
        static auto* leftBehind = new std::vector<std::thread*>;
        if (p.thread.joinable()) {
            leftBehind->push_back(new std::thread(std::move(p.thread)));
        }
        for (int fd : {p.listenFd, p.stopPipe[0], p.stopPipe[1]}) {
            if (fd >= 0) {
                close(fd);
            }
        }
        return;
    }
    if (p.stopPipe[1] >= 0) {
        char c = 'x';
        (void)!write(p.stopPipe[1], &c, 1);
    }
    if (p.thread.joinable()) {
        p.thread.join();
    }
    for (int fd : {p.listenFd, p.stopPipe[0], p.stopPipe[1]}) {
        if (fd >= 0) {
            close(fd);
        }
    }
    struct stat st;
    if (!p.path.empty() && lstat(p.path.c_str(), &st) == 0 && st.st_ino == p.inode) {
        unlink(p.path.c_str());
    }
}

// Binds the rendezvous socket, replacing a stale one; -1 when another instance holds it.
int BindListener(const std::string& path, ino_t& inode) {
    sockaddr_un addr;
    if (!MakeAddress(path, addr)) {
        return -1;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            return -1;
        }
        if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0) {
            struct stat st;
            if (listen(fd, 8) == 0 && lstat(path.c_str(), &st) == 0) {
                inode = st.st_ino;
                return fd;
            }
            close(fd);
            return -1;
        }
        int saved = errno;
        close(fd);
        if (saved != EADDRINUSE) {
            return -1;
        }
        int probe = ConnectTo(path);
        if (probe >= 0) {
            close(probe); // a live instance: it keeps the name
            return -1;
        }
        if (errno != ECONNREFUSED) {
            return -1;
        }
        RemoveIfStale(path);
    }
    return -1;
}

} // namespace

Served ServeConnection(int fd, uid_t owner) {
    ucred cred{};
    socklen_t len = sizeof(cred);
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != owner) {
        return Served::WrongUser;
    }
    char buffer[kBringToFrontRequestSize + 1];
    std::size_t got = 0;
    long long deadline = NowMs() + kRequestTimeoutMs;
    // Reads until the peer is done, one byte more than the request at most.
    for (;;) {
        long long left = deadline - NowMs();
        if (left <= 0) {
            return Served::TooSlow;
        }
        pollfd pfd{fd, POLLIN, 0};
        int ready = poll(&pfd, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return Served::TooSlow;
        }
        ssize_t n = recv(fd, buffer + got, sizeof(buffer) - got, MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR) {
                continue;
            }
            return Served::Malformed;
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
        if (got > kBringToFrontRequestSize) {
            return Served::Oversized;
        }
    }
    return JudgeRequest(buffer, got);
}

Served JudgeRequest(const char* bytes, std::size_t size) {
    if (size > kBringToFrontRequestSize) {
        return Served::Oversized;
    }
    if (size != kBringToFrontRequestSize ||
        std::memcmp(bytes, kBringToFrontRequest, kBringToFrontRequestSize) != 0) {
        return Served::Malformed;
    }
    return Served::BringToFront;
}

std::string RendezvousPath(const std::u16string& className, const std::u16string& title) {
    Rendezvous& r = R();
    if (r.desktop.empty()) {
        return {};
    }
    std::string dir = RendezvousDirectory();
    if (dir.empty()) {
        return {};
    }
    std::string key = r.desktop + '\0' + Utf8FromUtf16(className) + '\0' + Utf8FromUtf16(title);
    char name[40];
    std::snprintf(name, sizeof(name), "/vantrel-%016llx.sock",
                  static_cast<unsigned long long>(Fnv1a(key)));
    return dir + name;
}

void PublishWindow(HWND hwnd, const std::u16string& className, const std::u16string& title) {
    Rendezvous& r = R();
    if (r.published) {
        return; // one window a process: the main window
    }
    std::string path = RendezvousPath(className, title);
    if (path.empty()) {
        return;
    }
    auto p = std::make_unique<Published>();
    p->owner = getpid();
    p->window = HandleValue(hwnd);
    p->path = path;
    p->listenFd = BindListener(path, p->inode);
    if (p->listenFd < 0) {
        p->path.clear();
        return;
    }
    if (pipe2(p->stopPipe, O_CLOEXEC) != 0) {
        StopListening(*p);
        return;
    }
    p->thread = std::thread(Listen, p.get(), &TheHost());
    r.published = std::move(p);
}

void WithdrawWindow(HWND hwnd) {
    Rendezvous& r = R();
    if (!r.published || r.published->window != HandleValue(hwnd)) {
        return;
    }
    StopListening(*r.published);
    r.published.reset();
}

HWND FindPublishedWindow(const std::u16string& className, const std::u16string& title) {
    Rendezvous& r = R();
    std::string path = RendezvousPath(className, title);
    if (path.empty()) {
        return nullptr;
    }
    int fd = ConnectTo(path);
    if (fd < 0) {
        if (errno == ECONNREFUSED) {
            RemoveIfStale(path);
        }
        return nullptr;
    }
    close(fd); // a connection that says nothing is ignored by the listener
    auto it = r.proxyByPath.find(path);
    if (it != r.proxyByPath.end() && r.proxies.Find(it->second) != nullptr) {
        return AsHwnd(it->second);
    }
    std::uintptr_t h = r.proxies.Add(std::make_unique<Proxy>(Proxy{path}));
    if (h == 0) {
        return nullptr;
    }
    r.proxyByPath[path] = h;
    return AsHwnd(h);
}

bool BringPublishedToFront(HWND proxy) {
    const Proxy* p = R().proxies.Find(HandleValue(proxy));
    if (p == nullptr) {
        return false;
    }
    int fd = ConnectTo(p->path);
    if (fd < 0) {
        return false;
    }
    ssize_t n = send(fd, kBringToFrontRequest, kBringToFrontRequestSize, MSG_NOSIGNAL);
    shutdown(fd, SHUT_WR);
    close(fd);
    return n == static_cast<ssize_t>(kBringToFrontRequestSize);
}

} // namespace vantrel::win

namespace vantrel {

void SetDesktopName(const std::string& name) {
    // The name picks the socket; anything the user types is hashed, never used as a path.
    win::R().desktop = name;
}

} // namespace vantrel
