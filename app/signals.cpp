// signals.cpp: the signals that close the game. They are blocked everywhere and taken by one
// thread with sigwait, so nothing runs in a signal handler and the window system hears of them
// only through PostInput.
#include "app/signals.h"

#include <atomic>
#include <csignal>
#include <mutex>
#include <thread>

#include <pthread.h>
#include <unistd.h>

#include <vantrel/window.h>

namespace vantrel {
namespace {

std::mutex mutex;
Host* target = nullptr;
int pending = 0; // a signal that came with no host to close
std::atomic<int> closedBy{0};

sigset_t CloseSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGHUP);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

// The run's host is the current one, which PostInput wakes.
void PostClose(Host&) {
    HostEvent e;
    e.kind = HostEvent::Kind::Close;
    PostInput(e);
}

void Watch(sigset_t set) {
    bool closing = false;
    for (;;) {
        int signal = 0;
        if (sigwait(&set, &signal) != 0) {
            continue;
        }
        std::lock_guard<std::mutex> lock(mutex);
        int none = 0;
        closedBy.compare_exchange_strong(none, signal);
        if (closing && target != nullptr) {
            _exit(128 + signal); // the game did not close after the first: leave now
        }
        if (target != nullptr) {
            closing = true;
            PostClose(*target);
        } else {
            pending = signal;
        }
    }
}

} // namespace

void CatchCloseSignals() {
    static bool started = false;
    if (started) {
        return;
    }
    started = true;
    sigset_t set = CloseSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread(Watch, set).detach();
}

int CloseSignal() {
    return closedBy.load();
}

void SetSignalTarget(Host* host) {
    std::lock_guard<std::mutex> lock(mutex);
    target = host;
    if (host != nullptr && pending != 0) {
        pending = 0;
        PostClose(*host);
    }
}

} // namespace vantrel
