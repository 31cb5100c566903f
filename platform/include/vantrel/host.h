// vantrel/host.h: what the window system asks of a host (a desktop window, memory alone, a
// browser page; each target builds its own beside the memory host, hosts/). The message
// queue, the windows and the drawing live once, above the hosts; a host only shows the screen's
// pixels, reports input and keeps time. Hosts implement this interface; the window system alone
// calls it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <windows.h>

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
        Wake,         // nothing: only ends a wait (Host::Wake)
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

// What is up to take a key when the window system routes it (Host::KeepsKey): a modal dialog,
// or an open menu, which takes the arrows, Return and Escape as a system menu does.
struct KeyScene {
    bool dialogUp = false;
    bool menuOpen = false;
};

// The pen events a key a host keeps stands for (Host::KeepsKey): a drag's three at most.
struct StandIns {
    static constexpr int kMax = 3;
    struct Pen {
        HostEvent::Kind kind;
        int x;
        int y;
    };
    Pen pens[kMax];
    int count = 0;
    void Add(HostEvent::Kind kind, int x, int y) {
        if (count < kMax) {
            pens[count++] = Pen{kind, x, y};
        }
    }
    HostEvent At(int i) const {
        HostEvent event;
        event.kind = pens[i].kind;
        event.x = pens[i].x;
        event.y = pens[i].y;
        return event;
    }
};

// The host contract. The window system alone calls it, on its own thread but for Wake; it does
// everything the hosts share once: pacing, input coalescing and posting, dirty areas, clamping.
inline constexpr double kNoDeadline = -1;

// Milliseconds from `nowMs` to `deadlineMs` on the 32-bit NowMs clock, fractions kept and the
// clock's wrap allowed for (the hosts' waits use it).
inline double MsUntil(double deadlineMs, double nowMs) {
    double left = deadlineMs - nowMs;
    if (left < -2147483648.0) {
        left += 4294967296.0;
    } else if (left > 2147483648.0) {
        left -= 4294967296.0;
    }
    return left;
}

class Host {
  public:
    virtual ~Host() = default;
    // Opens the surface; false, with the reason, when it cannot. Called by the entry.
    virtual bool Open(std::string& error) = 0;
    virtual void SetTitle(const std::u16string& title) = 0;
    // The window's icon, 0xAARRGGBB; hosts without one ignore it.
    virtual void SetIcon(int width, int height, const std::uint32_t* argb) = 0;
    // Shows finished pixels: the part `changed` (screen pixels, inside the screen; empty when the
    // frame is the last one again) of the kScreenWidth x kScreenHeight screen at `pixels`
    // (0x00RRGGBB, `stride` pixels a row). The rest of the screen is as last presented. The
    // pixels stay at `pixels` and, while the host waits without a deadline, are the frame last
    // presented: a host repairs its window from them then and keeps no copy of its own.
    virtual void Present(const std::uint32_t* pixels, int stride, const RECT& changed) = 0;
    // False for a host that shows nothing (the memory host): it is handed no frames.
    virtual bool ShowsPixels() { return true; }
    // Waits for input until `deadlineMs` on the NowMs clock (fractions count: the window system
    // holds frames to it); false when none came by then. With
    // kNoDeadline the window system is idle and asks for its next input: false then means the
    // host will never have input again (the window system then closes the program, window.h).
    // A Wake ends the wait with a Wake event.
    virtual bool WaitInput(HostEvent& event, double deadlineMs) = 0;
    // Milliseconds from a monotonic clock.
    virtual std::uint32_t NowMs() = 0;
    // How long each presented frame stays up before the next (0: not held at all).
    virtual double FramePeriodMs() = 0;
    // The desktop this host's windows share with other programs, for the single-instance
    // rendezvous (SetHost takes it); empty for a host private to its process.
    virtual std::string DesktopName() { return {}; }
    // A key the window system is about to route, and what is up to take it: true when the host
    // keeps it for its own window (Escape leaving full screen, the board's keys), and nothing
    // above sees it, the input observer included. A kept key may stand for input (a keyboard's
    // tap on the board is the pen's down and up): the host puts it in `standIns`, and the window
    // system takes it next, one event each time it waits for input, before anything else, just
    // as if the host had reported it then. Hosts with no keys of their own keep none.
    virtual bool KeepsKey(const HostEvent& key, const KeyScene& scene, StandIns& standIns) {
        (void)key;
        (void)scene;
        (void)standIns;
        return false;
    }
    virtual void BringToFront() = 0;
    virtual void Close() = 0;
    // Any thread: ends a pending WaitInput, or the next one, with a Wake event. The only call
    // that may come from another thread (PostInput, vantrel/window.h, makes it).
    virtual void Wake() = 0;
};

// The host the window system uses; set once by the program's entry before AppMain. The host
// stays the caller's; SetHost(nullptr) goes back to the built-in memory host with no input. A
// host that names its desktop (DesktopName) names the rendezvous's (SetDesktopName, window.h).
void SetHost(Host* host);
Host* CurrentHost();

// The memory host: Present keeps nothing (the window system has the screen), frames are not
// held, and NowMs is a steady clock. `feed` is asked for the next event whenever the window
// system is idle and wants input (the queue empty, no paint pending); it returns false when it
// has no more. With `idleWaitMs` > 0 an exhausted feed waits that long for a Wake (posted input)
// before reporting the end of input (a first instance lingering for a second).
using HostFeed = std::function<bool(HostEvent&)>;
std::unique_ptr<Host> MakeHeadlessHost(HostFeed feed, int idleWaitMs = 0);

} // namespace vantrel
