// single_instance.cpp: the desktop rendezvous. Each name (user, desktop, class and title) has a
// lock file and a socket in the private folder. FindWindowW takes the lock: whoever holds it is
// the one instance, or is about to be, writes its process id in the lock file, and alone binds
// the socket, once its window exists. A start that finds the lock taken waits (a bounded time)
// until the holder listens, sends it one fixed request and waits (a bounded time) for its
// answer, so a copy that is stopped or hung, or something else at the socket's name, is told
// from a live copy. Nothing here is reachable from the network (AF_UNIX only).
#include "hosts/native/native_parts.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <vantrel/notice.h>
#include <vantrel/rendezvous.h>
#include <vantrel/utf8.h>
#include <vantrel/window.h>

#include "hosts/native/instance_listener.h"
#include "hosts/native/instance_place.h"

namespace vantrel::win {
namespace {

// How long a second start waits for the lock's holder to listen. A holder that never does (it
// hangs, or cannot bind) still counts as the running copy.
constexpr auto kFindWait = std::chrono::seconds(5);
// How long a bring-to-front keeps trying a listener whose backlog is full.
constexpr auto kFrontWait = std::chrono::seconds(1);
// How long it waits for the answer once the request is sent. The listener answers from its own
// thread, whatever the game is doing, so only a stopped or hung process takes this long.
constexpr auto kAnswerWait = std::chrono::seconds(5);
constexpr auto kRetryPause = std::chrono::milliseconds(5);
constexpr int kBacklog = 64;
// The lock file's one line: the holder's process id, padded with spaces, and a newline.
constexpr std::size_t kHolderLineSize = 12;

// A window another process has, as Find numbers it.
struct Found {
    std::string path; // the socket
    std::string lock; // the name's lock file, which names its holder
};

struct Published {
    HWND window = nullptr;
    std::string key;
    std::string path;
    std::unique_ptr<InstanceListener> listener;
};

// One bring-to-front waits for the window system at a time; the rest join it.
std::atomic<bool> frontPending{false};

struct Rendezvous {
    pid_t pid = getpid();
    std::string desktop;              // empty: private to this process
    std::map<std::string, int> locks; // name -> its lock file, held by this process
    std::unique_ptr<Published> published;
    std::vector<Found> found; // by Find's number less one
    std::map<std::string, std::uint64_t> foundByPath;
    SecondStart secondStart;
    bool warned = false;

    // A program that ends with its window still published withdraws it on the way out.
    ~Rendezvous() {
        AdoptIfForked();
        if (published) {
            published->listener.reset();
            unlink(published->path.c_str());
        }
        for (auto& [key, fd] : locks) {
            close(fd);
        }
    }

    // In a forked copy the locks, the listener and the socket stay the parent's.
    void AdoptIfForked() {
        if (pid == getpid()) {
            return;
        }
        pid = getpid();
        for (auto& [key, fd] : locks) {
            close(fd); // the parent's descriptor keeps the lock
        }
        locks.clear();
        if (published) {
            InstanceListener::Abandon(std::move(published->listener));
            published.reset();
        }
    }
};

Rendezvous& R() {
    static Rendezvous r;
    r.AdoptIfForked();
    return r;
}

// Why single instance is off, once a process, then going on alone.
void Warn(const std::string& problem) {
    Rendezvous& r = R();
    if (!r.warned) {
        r.warned = true;
        Notice("running without single instance: " + problem);
    }
}

std::uint64_t Fnv1a(const std::string& s) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) {
        h = (h ^ c) * 1099511628211ull;
    }
    return h;
}

struct Names {
    std::string key;    // "vantrel-<hash>"
    std::string lock;   // its lock file
    std::string socket; // its socket
};

// The name's files; false (said once) when no safe folder can be had. The name the user types
// is hashed, never used as a path.
bool NamesFor(const std::u16string& className, const std::u16string& title, Names& names) {
    Rendezvous& r = R();
    if (r.desktop.empty()) {
        return false;
    }
    InstancePlace place = FindInstancePlace();
    if (place.folder.empty()) {
        Warn(place.problem);
        return false;
    }
    std::string key = r.desktop + '\0' + Utf8FromUtf16(className) + '\0' + Utf8FromUtf16(title);
    char hashed[32];
    std::snprintf(hashed, sizeof(hashed), "vantrel-%016llx",
                  static_cast<unsigned long long>(Fnv1a(key)));
    names.key = hashed;
    names.lock = place.folder + "/" + names.key + ".lock";
    names.socket = place.folder + "/" + names.key + ".sock";
    return true;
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

// Connects without waiting; -1 with errno set when nobody listens there (or its backlog is full).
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

enum class Lock { Taken, HeldElsewhere, Failed };

// Takes the name's lock without waiting; the lock goes with the process if it ends.
Lock TakeLock(const Names& names) {
    Rendezvous& r = R();
    if (r.locks.count(names.key) != 0) {
        return Lock::Taken;
    }
    int fd = open(names.lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        Warn(names.lock + " cannot be opened (" + std::strerror(errno) + ")");
        return Lock::Failed;
    }
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int e = errno;
        if (e == EINTR) {
            continue;
        }
        close(fd);
        if (e == EWOULDBLOCK) {
            return Lock::HeldElsewhere;
        }
        Warn(names.lock + " cannot be locked (" + std::strerror(e) + ")");
        return Lock::Failed;
    }
    r.locks[names.key] = fd;
    // The holder names itself, so a start that cannot reach it can say which process it is. The
    // line has one width whatever the number, so it overwrites the last holder's whole: a
    // truncation frees the file's blocks through the file system's journal, which under load
    // held a start up for milliseconds. A longer leftover is cut, rarely.
    char pid[kHolderLineSize + 1];
    std::snprintf(pid, sizeof(pid), "%-*d\n", static_cast<int>(kHolderLineSize) - 1,
                  static_cast<int>(getpid()));
    struct stat st;
    if (pwrite(fd, pid, kHolderLineSize, 0) == static_cast<ssize_t>(kHolderLineSize) &&
        fstat(fd, &st) == 0 && st.st_size > static_cast<off_t>(kHolderLineSize)) {
        (void)!ftruncate(fd, kHolderLineSize);
    }
    return Lock::Taken;
}

// The process id the lock's holder wrote, or 0.
int HolderPid(const std::string& lock) {
    int fd = open(lock.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return 0;
    }
    char text[16] = {0};
    ssize_t n = pread(fd, text, sizeof(text) - 1, 0);
    close(fd);
    long long pid = 0;
    for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
        pid = pid * 10 + (text[i] - '0');
    }
    return pid > 0 && pid <= INT_MAX ? static_cast<int>(pid) : 0;
}

// The process listening at the other end of a connected socket, or 0.
int PeerPid(int fd) {
    ucred cred{};
    socklen_t len = sizeof(cred);
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.pid > 0 ? cred.pid : 0;
}

std::string RunningCopy(int pid) {
    return pid > 0 ? "the running copy (pid " + std::to_string(pid) + ")" : "the running copy";
}

// Why nobody could be reached at the socket's name: nothing there, or nobody listening, is a
// copy that does not answer; anything but a socket is no copy at all.
void Unreachable(const std::string& path, SecondStart& out) {
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && !S_ISSOCK(st.st_mode)) {
        out.outcome = SecondStart::Outcome::NotACopy;
        out.problem = RunningCopy(out.pid) + " cannot be reached: " + path + " is not a socket";
        return;
    }
    out.outcome = SecondStart::Outcome::NoAnswer;
    out.problem = RunningCopy(out.pid) + " does not answer";
}

// Reads the answer to a sent request until it is whole, the peer hangs up or the wait is over.
void JudgeAnswer(int fd, const std::string& path, SecondStart& out) {
    char answer[kBringToFrontAnswerSize + 1];
    std::size_t got = 0;
    bool ended = false;
    auto deadline = std::chrono::steady_clock::now() + kAnswerWait;
    while (!ended && got < sizeof(answer)) {
        ssize_t n = recv(fd, answer + got, sizeof(answer) - got, MSG_DONTWAIT);
        if (n > 0) {
            got += static_cast<std::size_t>(n);
            continue;
        }
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            ended = true; // hung up (or reset)
            break;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        pollfd pfd{fd, POLLIN, 0};
        if (left <= 0 || (poll(&pfd, 1, static_cast<int>(left)) == 0)) {
            break;
        }
    }
    if (got == kBringToFrontAnswerSize &&
        std::memcmp(answer, kBringToFrontAnswer, kBringToFrontAnswerSize) == 0) {
        out.outcome = SecondStart::Outcome::Answered;
        out.problem.clear();
    } else if (got > 0) {
        out.outcome = SecondStart::Outcome::NotACopy;
        out.problem = path + " answers, but not as a running copy does" +
                      (out.pid > 0 ? " (pid " + std::to_string(out.pid) + ")" : "");
    } else {
        out.outcome = SecondStart::Outcome::NoAnswer;
        out.problem =
            RunningCopy(out.pid) + (ended ? " hung up without an answer" : " does not answer");
    }
}

void DropLock(const std::string& key) {
    Rendezvous& r = R();
    auto it = r.locks.find(key);
    if (it != r.locks.end()) {
        close(it->second);
        r.locks.erase(it);
    }
}

// Only the lock's holder gets here, so whatever sits at the socket's name (in a folder of this
// user's alone) is a leftover of this user's own: it goes, and the socket takes its place.
int BindListener(const std::string& path) {
    sockaddr_un addr;
    if (!MakeAddress(path, addr)) {
        Warn(path + " is too long a path for a socket");
        return -1;
    }
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
        unlink(path.c_str());
    }
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        Warn(std::string("cannot make a socket (") + std::strerror(errno) + ")");
        return -1;
    }
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
        listen(fd, kBacklog) != 0) {
        Warn(path + " cannot be listened on (" + std::strerror(errno) + ")");
        close(fd);
        return -1;
    }
    return fd;
}

// The number Find gives the window at a name's socket: the same for the same socket.
std::uint64_t NumberFor(const Names& names) {
    Rendezvous& r = R();
    auto it = r.foundByPath.find(names.socket);
    if (it != r.foundByPath.end()) {
        return it->second;
    }
    r.found.push_back(Found{names.socket, names.lock});
    const std::uint64_t number = r.found.size();
    r.foundByPath[names.socket] = number;
    return number;
}

void PublishWindow(HWND hwnd, const std::u16string& className, const std::u16string& title) {
    Rendezvous& r = R();
    Names names;
    if (r.published || !NamesFor(className, title, names)) {
        return; // one window a process: the main window
    }
    // A window made without a find first takes the name now, if it is free.
    if (TakeLock(names) != Lock::Taken) {
        return;
    }
    for (auto it = r.locks.begin(); it != r.locks.end();) {
        if (it->first != names.key) {
            close(it->second); // names found free for windows never made
            it = r.locks.erase(it);
        } else {
            ++it;
        }
    }
    // If no socket can be had the lock stays held: the name is still taken, so a second start
    // waits and then ends rather than making a second window.
    int fd = BindListener(names.socket);
    if (fd < 0) {
        return;
    }
    auto listener = InstanceListener::Start(fd, geteuid(), [] {
        if (!frontPending.exchange(true)) {
            HostEvent e;
            e.kind = HostEvent::Kind::BringToFront;
            PostInput(e);
        }
    });
    if (!listener) {
        unlink(names.socket.c_str());
        Warn("cannot start the single-instance listener");
        return;
    }
    auto p = std::make_unique<Published>();
    p->window = hwnd;
    p->key = names.key;
    p->path = names.socket;
    p->listener = std::move(listener);
    r.published = std::move(p);
}

void WithdrawWindow(HWND hwnd) {
    Rendezvous& r = R();
    if (!r.published || r.published->window != hwnd) {
        return;
    }
    r.published->listener.reset();
    // The socket goes before the lock, so the next holder never meets it.
    unlink(r.published->path.c_str());
    std::string key = r.published->key;
    r.published.reset();
    DropLock(key);
    frontPending = false;
}

std::uint64_t FindPublishedWindow(const std::u16string& className, const std::u16string& title) {
    Names names;
    if (!NamesFor(className, title, names)) {
        return 0;
    }
    auto deadline = std::chrono::steady_clock::now() + kFindWait;
    for (;;) {
        switch (TakeLock(names)) {
        case Lock::Taken: // the first: no window anywhere, and none can appear until ours
        case Lock::Failed:
            return 0;
        case Lock::HeldElsewhere:
            break;
        }
        int fd = ConnectTo(names.socket);
        if (fd >= 0) {
            close(fd); // a connection that says nothing is dropped by the listener
            return NumberFor(names);
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return NumberFor(names);
        }
        std::this_thread::sleep_for(kRetryPause);
    }
}

bool BringPublishedToFront(std::uint64_t number) {
    Rendezvous& r = R();
    if (number == 0 || number > r.found.size()) {
        return false;
    }
    const Found* p = &r.found[number - 1];
    SecondStart& out = r.secondStart;
    out = SecondStart();
    out.pid = HolderPid(p->lock);
    auto deadline = std::chrono::steady_clock::now() + kFrontWait;
    int fd = -1;
    while ((fd = ConnectTo(p->path)) < 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            Unreachable(p->path, out);
            return false;
        }
        std::this_thread::sleep_for(kRetryPause);
    }
    if (int peer = PeerPid(fd); peer > 0) {
        out.pid = peer;
    }
    // A fresh, empty socket buffer takes the short request whole.
    ssize_t n = send(fd, kBringToFrontRequest, kBringToFrontRequestSize, MSG_NOSIGNAL);
    shutdown(fd, SHUT_WR);
    if (n == static_cast<ssize_t>(kBringToFrontRequestSize)) {
        JudgeAnswer(fd, p->path, out);
    } else {
        out.outcome = SecondStart::Outcome::NoAnswer;
        out.problem = RunningCopy(out.pid) + " does not take the request";
    }
    close(fd);
    return out.outcome == SecondStart::Outcome::Answered;
}

void TakeFrontRequest() {
    frontPending = false;
}

void ForgetFoundNames() {
    Rendezvous& r = R();
    r.secondStart = SecondStart();
    for (auto it = r.locks.begin(); it != r.locks.end();) {
        if (!r.published || it->first != r.published->key) {
            close(it->second);
            it = r.locks.erase(it);
        } else {
            ++it;
        }
    }
}

void SetDesktop(const std::string& name) {
    Rendezvous& r = R();
    if (r.desktop != name) {
        ForgetFoundNames();
    }
    r.desktop = name;
}

class SocketRendezvousImpl final : public vantrel::Rendezvous {
  public:
    void SetDesktop(const std::string& name) override { win::SetDesktop(name); }
    void Publish(HWND window, const std::u16string& className,
                 const std::u16string& title) override {
        PublishWindow(window, className, title);
    }
    void Withdraw(HWND window) override { WithdrawWindow(window); }
    std::uint64_t Find(const std::u16string& className, const std::u16string& title) override {
        return FindPublishedWindow(className, title);
    }
    bool BringToFront(std::uint64_t found) override { return BringPublishedToFront(found); }
    void TakeFrontRequest() override { win::TakeFrontRequest(); }
    void ForgetFoundNames() override { win::ForgetFoundNames(); }
};

} // namespace
} // namespace vantrel::win

namespace vantrel {

Rendezvous& SocketRendezvous() {
    static win::SocketRendezvousImpl rendezvous;
    return rendezvous;
}

SecondStart SecondStartOutcome() {
    return win::R().secondStart;
}

std::string SocketRendezvousPath(const std::u16string& className, const std::u16string& title) {
    win::Names names;
    return win::NamesFor(className, title, names) ? names.socket : std::string();
}

} // namespace vantrel
