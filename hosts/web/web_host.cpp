// web_host.cpp: the browser host. The screen goes to the page's <canvas> through the JavaScript
// side (web_host.js), which forwards the page's pointer and key events here as they
// come; every wait (the window system's hold of a frame too) gives the browser its turn through
// Asyncify. Calls that JavaScript side, and PostInput for the page's input: the page's callbacks
// run while the program waits, as another thread's would.
#include "hosts/web/web_host.h"
#include <vantrel/window.h>

#include <vantrel/host.h>
#include <vantrel/utf8.h>

#include "hosts/keys/board_keys.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <vector>

// The JavaScript side of the host (web_host.js).
extern "C" {
// Takes the page's screen canvas and starts forwarding its input; 0 when the page has none.
int vantrel_web_open(int width, int height);
// Sleeps until input comes or `ms` pass (negative: until input); an Asyncify import.
void vantrel_web_wait(int ms);
// Sleeps until input comes or the display's refresh at which a frame `ms` from now is due (the
// first one less than half a refresh before it); an Asyncify import.
void vantrel_web_wait_frame(double ms);
void vantrel_web_present(const std::uint8_t* rgba, int left, int top, int right, int bottom);
void vantrel_web_set_title(const char* utf8);
void vantrel_web_set_icon(int width, int height, const std::uint8_t* rgba);
// 1 with the seed written, 0 when the address has none, -1 when it has a bad one.
int vantrel_web_seed(std::uint32_t* seed);
// The focus ring over the canvas on the screen cell at (left, top), or none.
void vantrel_web_ring(int shown, int left, int top);
void vantrel_web_ended(int exitCode);
}

namespace vantrel {
namespace {

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr int kMaxIconSide = 256;

// The input's kinds, as web_host.js sends them.
enum WebKind { kWebPenDown = 1, kWebPenMove, kWebPenUp, kWebKeyDown, kWebKeyUp, kWebClose };

class WebHost;
WebHost* theHost = nullptr; // the page's one host, for its input callbacks

class WebHost final : public Host {
  public:
    ~WebHost() override {
        if (theHost == this) {
            theHost = nullptr;
        }
    }

    WebHost() : rgba_(static_cast<std::size_t>(kScreenWidth) * kScreenHeight * 4, 0xFF) {}

    bool Open(std::string& error) override {
        if (vantrel_web_open(kScreenWidth, kScreenHeight) == 0) {
            error = "the page has no <canvas id=\"screen\"> to show the game on";
            return false;
        }
        return true;
    }

    void SetTitle(const std::u16string& title) override {
        vantrel_web_set_title(Utf8FromUtf16(title).c_str());
    }

    void SetIcon(int width, int height, const std::uint32_t* argb) override {
        if (argb == nullptr || width <= 0 || height <= 0 || width > kMaxIconSide ||
            height > kMaxIconSide) {
            return;
        }
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
        for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
            rgba[i * 4 + 0] = static_cast<std::uint8_t>(argb[i] >> 16);
            rgba[i * 4 + 1] = static_cast<std::uint8_t>(argb[i] >> 8);
            rgba[i * 4 + 2] = static_cast<std::uint8_t>(argb[i]);
            rgba[i * 4 + 3] = static_cast<std::uint8_t>(argb[i] >> 24);
        }
        vantrel_web_set_icon(width, height, rgba.data());
    }

    // A held frame ends at a refresh of the display (requestAnimationFrame): the next frame is
    // presented inside it and shown at that refresh, one frame a refresh at most, none dropped;
    // a frame that is already late waits for the next refresh, which is when the page shows the
    // frame before. Before the first frame there is none to show, so the first picture is put on
    // the canvas without waiting for the browser's turn.
    bool WaitInput(HostEvent& event, double deadlineMs) override {
        bool refreshed = false;
        for (;;) {
            if (woken_) {
                woken_ = false;
                event = HostEvent{};
                event.kind = HostEvent::Kind::Wake;
                return true;
            }
            if (deadlineMs == kNoDeadline) {
                // A page always may get more input: wait as long as it takes.
                vantrel_web_wait(-1);
                continue;
            }
            const double left = MsUntil(deadlineMs, NowMs());
            if (refreshed || (left <= 0 && !presented_)) {
                return false;
            }
            vantrel_web_wait_frame(left);
            refreshed = true;
        }
    }

    void Present(const std::uint32_t* pixels, int stride, const RECT& changed) override {
        const int left = std::clamp(static_cast<int>(changed.left), 0, kScreenWidth);
        const int right = std::clamp(static_cast<int>(changed.right), left, kScreenWidth);
        const int top = std::clamp(static_cast<int>(changed.top), 0, kScreenHeight);
        const int bottom = std::clamp(static_cast<int>(changed.bottom), top, kScreenHeight);
        if (pixels == nullptr) {
            return;
        }
        if (left == right || top == bottom) {
            // A frame that changed nothing still takes its refresh; the page counts it.
            vantrel_web_present(rgba_.data(), 0, 0, 0, 0);
            return;
        }
        for (int y = top; y < bottom; ++y) {
            const std::uint32_t* from = pixels + static_cast<std::size_t>(y) * stride;
            std::uint8_t* to = rgba_.data() + static_cast<std::size_t>(y) * kScreenWidth * 4;
            for (int x = left; x < right; ++x) {
                const std::uint32_t p = from[x];
                to[x * 4 + 0] = static_cast<std::uint8_t>(p >> 16);
                to[x * 4 + 1] = static_cast<std::uint8_t>(p >> 8);
                to[x * 4 + 2] = static_cast<std::uint8_t>(p);
            }
        }
        vantrel_web_present(rgba_.data(), left, top, right, bottom);
        presented_ = true;
    }

    std::uint32_t NowMs() override {
        return static_cast<std::uint32_t>(static_cast<std::uint64_t>(emscripten_get_now()));
    }

    double FramePeriodMs() override { return kFrameMs; }
    void BringToFront() override {}
    void Close() override {}

    // The page has one thread: this comes from the page's input (PostInput) while the program
    // sleeps in vantrel_web_wait, which the page then ends.
    void Wake() override { woken_ = true; }

    // The board's keys (hosts/keys): the focus moves, taps and drags; the ring is the page's.
    bool KeepsKey(const HostEvent& key, const KeyScene& scene, StandIns& standIns) override {
        const FocusRing before = board_.Ring();
        const bool kept = board_.Take(key, scene, standIns);
        ShowRing(before);
        return kept;
    }

    // The page's pointer, as it comes: the ring hides.
    void Pointer(const HostEvent& pen) {
        const FocusRing before = board_.Ring();
        board_.Pointer(pen);
        ShowRing(before);
    }

  private:
    void ShowRing(const FocusRing& before) {
        const FocusRing& now = board_.Ring();
        if (!(now == before)) {
            const RingCell cell = CellOf(now);
            vantrel_web_ring(now.shown ? 1 : 0, cell.left, cell.top);
        }
    }

    BoardKeys board_;
    std::vector<std::uint8_t> rgba_;
    bool woken_ = false;
    bool presented_ = false; // a picture is on the canvas
};

} // namespace

// The page's input, one event at a time as it comes (web_host.js): into the window system's
// queue, which keeps whole strokes when it must drop. Unknown kinds are dropped.
extern "C" EMSCRIPTEN_KEEPALIVE void vantrel_web_input(int kind, int x, int y, int key, int control,
                                                       int shift, int alt) {
    HostEvent event;
    switch (kind) {
    case kWebPenDown:
        event.kind = HostEvent::Kind::PenDown;
        break;
    case kWebPenMove:
        event.kind = HostEvent::Kind::PenMove;
        break;
    case kWebPenUp:
        event.kind = HostEvent::Kind::PenUp;
        break;
    case kWebKeyDown:
        event.kind = HostEvent::Kind::KeyDown;
        break;
    case kWebKeyUp:
        event.kind = HostEvent::Kind::KeyUp;
        break;
    case kWebClose: // the page is going: ahead of the queued input
        event.kind = HostEvent::Kind::Close;
        break;
    default:
        return;
    }
    event.x = std::clamp(x, 0, kScreenWidth - 1);
    event.y = std::clamp(y, 0, kScreenHeight - 1);
    event.virtualKey = static_cast<unsigned>(std::clamp(key, 0, 255));
    event.control = control != 0;
    event.shift = shift != 0;
    event.alt = alt != 0;
    if (theHost != nullptr && kind != kWebKeyDown && kind != kWebKeyUp) {
        theHost->Pointer(event);
    }
    PostInput(event);
}

// For the page's status, what waits in the window system's queue (vantrel/window.h): `what` 0
// its events, 1 its unreleased presses, 2 whether its last press is open, 3 its limit of events,
// 4 its strokes, 5 its limit of strokes.
extern "C" EMSCRIPTEN_KEEPALIVE int vantrel_web_backlog(int what) {
    const InputBacklog backlog = WaitingInput();
    switch (what) {
    case 0:
        return static_cast<int>(backlog.events);
    case 1:
        return static_cast<int>(backlog.unreleased);
    case 2:
        return backlog.lastPressOpen ? 1 : 0;
    case 3:
        return static_cast<int>(backlog.limit);
    case 4:
        return static_cast<int>(backlog.strokes);
    case 5:
        return static_cast<int>(backlog.strokeLimit);
    default:
        return 0;
    }
}

std::unique_ptr<Host> CreateWebHost(std::string& error) {
    auto host = std::make_unique<WebHost>();
    if (!host->Open(error)) {
        return nullptr;
    }
    theHost = host.get();
    return host;
}

bool PageSeed(std::uint32_t& seed) {
    std::uint32_t value = 0;
    if (vantrel_web_seed(&value) != 1) {
        return false;
    }
    seed = value;
    return true;
}

void ShowGameEnded(int exitCode) {
    vantrel_web_ended(exitCode);
}

} // namespace vantrel
