// instance_listener.h: the first instance's side of the rendezvous: a thread that serves the
// listening socket, a few connections at a time, and judges each one's request. Used by
// single_instance.cpp; the fuzz target and the tests reach the judging directly.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <thread>

#include <sys/types.h>

namespace vantrel::win {

// The one request the listener acts on.
inline constexpr char kBringToFrontRequest[] = "VANTREL BRING-TO-FRONT 1\n";
inline constexpr std::size_t kBringToFrontRequestSize = sizeof(kBringToFrontRequest) - 1;
// Its answer, sent once the request has been handed on to the window system: a start that gets
// it knows a live copy heard it. Anything else (nothing, other bytes) is no copy that answers.
inline constexpr char kBringToFrontAnswer[] = "VANTREL BROUGHT-TO-FRONT 1\n";
inline constexpr std::size_t kBringToFrontAnswerSize = sizeof(kBringToFrontAnswer) - 1;
// How long a connection may take to send its request before it is dropped.
inline constexpr int kRequestTimeoutMs = 300;
// Connections served at once; more wait in the socket's backlog.
inline constexpr int kMaxServed = 8;

enum class Served { BringToFront, WrongUser, Malformed, Oversized, TooSlow };

// Judges every byte a connection sent: the exact request, more bytes than it has, or anything
// else. Pure byte work.
Served JudgeRequest(const char* bytes, std::size_t size);
// Reads and judges one connection's request, waiting up to kRequestTimeoutMs; `owner` is the
// only user it accepts.
Served ServeConnection(int fd, uid_t owner);

class InstanceListener {
  public:
    // Serves `listenFd` (which it then owns) on a thread of its own, calling `onRequest` there
    // for every exact request from `owner` and then answering it. Null when the thread cannot
    // start.
    static std::unique_ptr<InstanceListener> Start(int listenFd, uid_t owner,
                                                   std::function<void()> onRequest);
    // Stops the thread and closes the socket.
    ~InstanceListener();
    // In a forked copy of the process, where the thread does not exist: lets go of the copy's
    // descriptors only, and keeps the thread's record from ever being destroyed.
    static void Abandon(std::unique_ptr<InstanceListener> copy);

    InstanceListener(const InstanceListener&) = delete;
    InstanceListener& operator=(const InstanceListener&) = delete;

  private:
    InstanceListener() = default;
    void Run();

    int listenFd_ = -1;
    int stopPipe_[2] = {-1, -1};
    uid_t owner_ = 0;
    std::function<void()> onRequest_;
    std::thread thread_;
};

} // namespace vantrel::win
