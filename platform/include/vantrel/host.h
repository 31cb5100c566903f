// vantrel/host.h: what the window system asks of a host (a desktop window, memory alone, a
// browser page; each target builds its own beside the memory host, cmake/targets/). The message
// queue, the windows and the drawing live once, above the hosts; a host only shows the screen's
// pixels, reports input and keeps time. Hosts implement this interface; the window system alone
// calls it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <vantrel/basics.h>

namespace vantrel {

struct HostEvent {
    enum class Kind {
        None,
        PenDown, // the stylus at screen pixels (x, y), routed to the window under it
        PenMove,
        PenUp,
        KeyDown, // virtualKey with the modifier flags as they stand at this key
        KeyUp,
        Close,        // the user closed the program: WM_CLOSE to the main window
        BringToFront, // another start asked for this one
        PostToMain,   // posts (message, wParam, lParam) to the program's main window
        Wake,         // nothing: only ends a wait (PostFromAnyThread)
    };
    Kind kind = Kind::None;
    int x = 0; // screen pixels, for the pen
    int y = 0;
    unsigned virtualKey = 0; // the platform's virtual-key code, for keys
    bool control = false;    // Ctrl held, for keys
    bool shift = false;
    bool alt = false;
    std::uint32_t message = 0; // for PostToMain
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
};

class Host {
  public:
    virtual ~Host() = default;
    // Shows the screen; false (with a reason) when the host cannot start. Called by the entry.
    virtual bool Open(std::string& error) = 0;
    virtual void SetTitle(const std::u16string& title) = 0;
    // The window's icon, 0xAARRGGBB; hosts without one ignore it.
    virtual void SetIcon(int width, int height, const std::uint32_t* argb) = 0;
    // Waits up to timeoutMs (negative: without limit) for input; false when none came. With a
    // negative timeout, false means the host will never have input again (the window system
    // then closes the program, see window.h).
    virtual bool WaitEvent(HostEvent& event, int timeoutMs) = 0;
    // Shows the screen's pixels (0x00RRGGBB, kScreenWidth x kScreenHeight); `dirty` bounds what
    // changed since the last call. A pacing host holds each presented frame for its period.
    virtual void Present(const std::uint32_t* pixels, int left, int top, int right, int bottom) = 0;
    // Milliseconds from a monotonic clock.
    virtual std::uint32_t NowMs() = 0;
    virtual void BringToFront() = 0;
    virtual void Close() = 0;
    // Queues an event from any thread and ends a pending WaitEvent; the only call that may come
    // from another thread (the single-instance listener uses it).
    virtual void PostFromAnyThread(const HostEvent& event) = 0;
};

// The host the window system uses; set once by the program's entry before AppMain. The host
// stays the caller's; SetHost(nullptr) goes back to the built-in memory host with no input.
void SetHost(Host* host);
Host* CurrentHost();

// The memory host: Present keeps nothing (the window system has the screen), it never waits
// and NowMs is a steady clock. `feed` is asked for the next event whenever the window system
// wants input (the queue empty, no paint pending); it returns false when it has no more. Events
// from PostFromAnyThread come first. With `idleWaitMs` > 0 an exhausted feed waits that long
// for such an event before reporting the end of input (a first instance lingering for a second).
using HostFeed = std::function<bool(HostEvent&)>;
std::unique_ptr<Host> MakeHeadlessHost(HostFeed feed, int idleWaitMs = 0);

} // namespace vantrel
