// instance_listener.cpp: serves the rendezvous socket. One thread polls the socket and up to
// kMaxServed connections at once, each with its own deadline and a buffer one byte longer than
// the request, so neither a slow peer nor a flood of them holds up the others or grows memory.
#include "hosts/native/instance_listener.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

namespace vantrel::win {
namespace {

long long NowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

bool FromOwner(int fd, uid_t owner) {
    ucred cred{};
    socklen_t len = sizeof(cred);
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == owner;
}

struct Connection {
    int fd = -1;
    long long deadline = 0;
    char buffer[kBringToFrontRequestSize + 1];
    std::size_t got = 0;
};

// Takes what the peer has sent so far; a verdict once it is done, too much or broken.
bool ReadSome(Connection& c, Served& verdict) {
    for (;;) {
        ssize_t n = recv(c.fd, c.buffer + c.got, sizeof(c.buffer) - c.got, MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                return false;
            }
            verdict = Served::Malformed;
            return true;
        }
        if (n == 0) {
            verdict = JudgeRequest(c.buffer, c.got);
            return true;
        }
        c.got += static_cast<std::size_t>(n);
        if (c.got > kBringToFrontRequestSize) {
            verdict = Served::Oversized;
            return true;
        }
    }
}

// Tells the peer its request was heard. The answer is shorter than any socket buffer, so it is
// sent whole or (the peer gone) not at all, never waited for.
void Answer(int fd) {
    (void)!send(fd, kBringToFrontAnswer, kBringToFrontAnswerSize, MSG_NOSIGNAL | MSG_DONTWAIT);
}

} // namespace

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

Served ServeConnection(int fd, uid_t owner) {
    if (!FromOwner(fd, owner)) {
        return Served::WrongUser;
    }
    Connection c;
    c.fd = fd;
    c.deadline = NowMs() + kRequestTimeoutMs;
    for (;;) {
        Served verdict;
        if (ReadSome(c, verdict)) {
            return verdict;
        }
        long long left = c.deadline - NowMs();
        pollfd pfd{fd, POLLIN, 0};
        if (left <= 0 || (poll(&pfd, 1, static_cast<int>(left)) == 0)) {
            return Served::TooSlow;
        }
    }
}

std::unique_ptr<InstanceListener> InstanceListener::Start(int listenFd, uid_t owner,
                                                          std::function<void()> onRequest) {
    std::unique_ptr<InstanceListener> l(new InstanceListener());
    l->listenFd_ = listenFd;
    // Accepting takes whatever waits and never blocks the loop.
    fcntl(listenFd, F_SETFL, fcntl(listenFd, F_GETFL) | O_NONBLOCK);
    l->owner_ = owner;
    l->onRequest_ = std::move(onRequest);
    if (pipe2(l->stopPipe_, O_CLOEXEC) != 0) {
        return nullptr; // the destructor closes the socket
    }
    try {
        l->thread_ = std::thread(&InstanceListener::Run, l.get());
    } catch (const std::system_error&) {
        return nullptr;
    }
    return l;
}

InstanceListener::~InstanceListener() {
    if (thread_.joinable()) {
        char c = 'x';
        (void)!write(stopPipe_[1], &c, 1);
        thread_.join();
    }
    for (int fd : {listenFd_, stopPipe_[0], stopPipe_[1]}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

void InstanceListener::Abandon(std::unique_ptr<InstanceListener> copy) {
    if (!copy) {
        return;
    }
    for (int* fd : {&copy->listenFd_, &copy->stopPipe_[0], &copy->stopPipe_[1]}) {
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
    }
    // Never freed, not even at exit, so the copy stays reachable to a leak checker; destroying a
    // thread record that names no thread here would end the process.
    static auto* leftBehind = new std::vector<InstanceListener*>;
    leftBehind->push_back(copy.release());
}

void InstanceListener::Run() {
    std::vector<Connection> served;
    served.reserve(kMaxServed);
    std::vector<pollfd> fds;
    for (;;) {
        fds.clear();
        fds.push_back({stopPipe_[0], POLLIN, 0});
        bool room = served.size() < static_cast<std::size_t>(kMaxServed);
        // While every place is taken, new connections wait in the backlog.
        fds.push_back({room ? listenFd_ : -1, POLLIN, 0});
        long long now = NowMs();
        int timeout = -1;
        for (const Connection& c : served) {
            fds.push_back({c.fd, POLLIN, 0});
            long long left = c.deadline > now ? c.deadline - now : 0;
            timeout = timeout < 0 || left < timeout ? static_cast<int>(left) : timeout;
        }
        if (poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) {
            break;
        }
        if ((fds[0].revents & (POLLIN | POLLHUP)) != 0) {
            break;
        }
        now = NowMs();
        // One raise a round at most: the requests of a round are one.
        bool raised = false;
        auto Raise = [this](bool& done) {
            if (!done && onRequest_) {
                onRequest_();
            }
            done = true;
        };
        for (std::size_t i = 0; i < served.size();) {
            Connection& c = served[i];
            Served verdict = Served::TooSlow;
            bool done = (fds[i + 2].revents != 0 && ReadSome(c, verdict)) || now >= c.deadline;
            if (!done) {
                ++i;
                continue;
            }
            if (verdict == Served::BringToFront) {
                Raise(raised);
                Answer(c.fd); // after the raise: a peer that has the answer has been heard
            }
            close(c.fd);
            served[i] = served.back();
            served.pop_back();
            fds[i + 2] = fds.back();
            fds.pop_back();
        }
        if (room && (fds[1].revents & POLLIN) != 0) {
            // A bounded batch, so a steady flood still lets the requests be handed on.
            for (int batch = 0; batch < 64 && served.size() < static_cast<std::size_t>(kMaxServed);
                 ++batch) {
                int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
                if (fd < 0) {
                    break;
                }
                if (!FromOwner(fd, owner_)) {
                    close(fd);
                    continue;
                }
                Connection c;
                c.fd = fd;
                c.deadline = now + kRequestTimeoutMs;
                Served verdict;
                if (ReadSome(c, verdict)) { // most requests are already whole
                    if (verdict == Served::BringToFront) {
                        Raise(raised);
                        Answer(fd);
                    }
                    close(fd);
                    continue;
                }
                served.push_back(c);
            }
        }
    }
    for (const Connection& c : served) {
        close(c.fd);
    }
}

} // namespace vantrel::win
