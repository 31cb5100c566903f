// host.h: what the window system asks of a host (a desktop window, memory alone, a browser
// page). The message queue, the windows and the drawing live once, above the hosts; a host only
// shows the screen's pixels, reports input and keeps time.
#pragma once

#include <cstdint>
#include <string>

namespace vantrel {

// The handheld's screen, which every host shows: a 26-pixel top bar, the 270-pixel game picture
// and the shell's 26-pixel menu bar.
inline constexpr int kScreenWidth = 240;
inline constexpr int kScreenHeight = 322;

struct HostEvent {
    enum class Kind { None, PenDown, PenMove, PenUp, KeyDown, KeyUp, Close, BringToFront };
    Kind kind = Kind::None;
    int x = 0; // screen pixels, for the pen
    int y = 0;
    unsigned virtualKey = 0; // the platform's virtual-key code, for keys
    bool control = false;    // Ctrl held, for keys
    bool shift = false;
};

class Host {
  public:
    virtual ~Host() = default;
    // Shows the screen; false (with a reason) when the host cannot start.
    virtual bool Open(std::string* error) = 0;
    virtual void SetTitle(const std::u16string& title) = 0;
    // The window's icon, 0xAARRGGBB; hosts without one ignore it.
    virtual void SetIcon(int width, int height, const std::uint32_t* argb) = 0;
    // Waits up to timeoutMs (negative: without limit) for input; false when none came.
    virtual bool WaitEvent(HostEvent& event, int timeoutMs) = 0;
    // Shows the screen's pixels (0x00RRGGBB, kScreenWidth x kScreenHeight); `dirty` bounds what
    // changed since the last call. A pacing host holds each presented frame for its period.
    virtual void Present(const std::uint32_t* pixels, int left, int top, int right,
                         int bottom) = 0;
    // Milliseconds from a monotonic clock.
    virtual std::uint32_t NowMs() = 0;
    virtual void BringToFront() = 0;
    virtual void Close() = 0;
};

// The host the window system uses; set once by the program's entry before AppMain.
void SetHost(Host* host);
Host* CurrentHost();

} // namespace vantrel
