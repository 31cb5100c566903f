// runner.cpp: the feed of the headless runner. Each call of the feed is a moment when the queue
// is empty and no repaint is pending: it notes the screen for --png, traces the next event and
// hands it to the window system. Every stylus event is routed as a player's pen is, so while a
// box or a menu is up it goes where the pen would.
#include "app/runner.h"

#include <chrono>
#include <thread>
#include <vector>

#include <vantrel/resources.h>
#include <vantrel/window.h>

#include "app/png_file.h"
#include "app/session.h"
#include "shell/main_window.h"

namespace vantrel {
namespace {

// How often a wait-front looks again for the request while it blocks.
constexpr int kFrontPollMs = 2;

struct Feeder {
    const HeadlessRun* run = nullptr;
    std::size_t next = 0;
    bool secondPending = false; // the key-up of a key, the pen-up of a done
    HostEvent second;
    POINT stylus{0, 0}; // where the stylus last was, in screen pixels
    bool waiting = false;
    std::chrono::steady_clock::time_point deadline;
    int frontsUsed = 0;
    bool finished = false;
    bool haveScreen = false;
    std::vector<std::uint32_t> screen;
    std::string failure;
};

HostEvent PostToMain(UINT message, WPARAM wParam, LPARAM lParam) {
    HostEvent e;
    e.kind = HostEvent::Kind::PostToMain;
    e.message = message;
    e.wParam = wParam;
    e.lParam = lParam;
    return e;
}

HostEvent Pen(HostEvent::Kind kind, POINT at) {
    HostEvent e;
    e.kind = kind;
    e.x = at.x;
    e.y = at.y;
    return e;
}

// A client point of the main window on the screen; with no main window, where it would stand.
POINT OnScreen(const ScriptEvent& s) {
    POINT p{s.x, s.y};
    if (!ClientToScreen(MainWindow(), &p)) {
        p = POINT{s.x, s.y + kBarHeight};
    }
    return p;
}

// The stylus goes to `at` and stays there for the next `up`.
HostEvent Stylus(Feeder& f, HostEvent::Kind kind, POINT at) {
    f.stylus = at;
    return Pen(kind, at);
}

bool Feed(Feeder& f, HostEvent& out) {
    if (f.finished) {
        return false;
    }
    if (!f.run->png.empty()) {
        ReadScreen(f.screen);
        f.haveScreen = true;
    }
    if (f.secondPending) {
        f.secondPending = false;
        out = f.second;
        return true;
    }
    if (f.next >= f.run->script.events.size()) {
        f.finished = true;
        return false;
    }
    const ScriptEvent& s = f.run->script.events[f.next];
    if (s.kind == ScriptEvent::Kind::WaitFront) {
        if (!f.waiting) {
            TraceEvent(s);
            f.waiting = true;
            f.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(s.value);
        }
        if (FrontRequests() > f.frontsUsed) {
            ++f.frontsUsed;
            f.waiting = false;
            ++f.next;
            out.kind = HostEvent::Kind::Wake;
            return true;
        }
        if (std::chrono::steady_clock::now() >= f.deadline) {
            f.failure = f.run->scriptName + ":" + std::to_string(s.line) +
                        ": no bring-to-front request came within " + std::to_string(s.value) +
                        " ms";
            f.finished = true;
            return false;
        }
        // Posted requests are taken before the feed is asked again.
        std::this_thread::sleep_for(std::chrono::milliseconds(kFrontPollMs));
        out.kind = HostEvent::Kind::Wake;
        return true;
    }
    ++f.next;
    TraceEvent(s);
    switch (s.kind) {
    case ScriptEvent::Kind::Down:
        out = Stylus(f, HostEvent::Kind::PenDown, OnScreen(s));
        break;
    case ScriptEvent::Kind::Move:
        out = Stylus(f, HostEvent::Kind::PenMove, OnScreen(s));
        break;
    case ScriptEvent::Kind::Up:
        out = Stylus(f, HostEvent::Kind::PenUp, f.stylus);
        break;
    case ScriptEvent::Kind::PenDown:
        out = Stylus(f, HostEvent::Kind::PenDown, POINT{s.x, s.y});
        break;
    case ScriptEvent::Kind::PenMove:
        out = Stylus(f, HostEvent::Kind::PenMove, POINT{s.x, s.y});
        break;
    case ScriptEvent::Kind::PenUp:
        out = Stylus(f, HostEvent::Kind::PenUp, POINT{s.x, s.y});
        break;
    case ScriptEvent::Kind::Done:
        out = Stylus(f, HostEvent::Kind::PenDown, DoneButtonPoint());
        f.second = Pen(HostEvent::Kind::PenUp, f.stylus);
        f.secondPending = true;
        break;
    case ScriptEvent::Kind::Key:
        out = HostEvent();
        out.kind = HostEvent::Kind::KeyDown;
        out.virtualKey = static_cast<unsigned>(s.letter);
        out.control = s.control;
        f.second = out;
        f.second.kind = HostEvent::Kind::KeyUp;
        f.secondPending = true;
        break;
    case ScriptEvent::Kind::Command:
        out = PostToMain(WM_COMMAND, s.value, 0);
        break;
    case ScriptEvent::Kind::Close:
        out = HostEvent();
        out.kind = HostEvent::Kind::Close;
        f.finished = true;
        break;
    case ScriptEvent::Kind::WaitFront:
        break;
    }
    return true;
}

} // namespace

int RunHeadless(const HeadlessRun& run, std::string& error) {
    Feeder feeder;
    feeder.run = &run;
    std::unique_ptr<Host> host =
        MakeHeadlessHost([&feeder](HostEvent& event) { return Feed(feeder, event); });
    std::string openError;
    if (!host->Open(&openError)) {
        error = "cannot start the headless host: " + openError;
        return 1;
    }
    SetHost(host.get());
    WCHAR commandLine[1] = {0};
    int result = AppMain(ProgramModule(), nullptr, commandLine, SW_SHOW);
    SetHost(nullptr);
    if (!feeder.failure.empty()) {
        error = feeder.failure;
        return 1;
    }
    if (!run.png.empty() && feeder.haveScreen &&
        !WritePng(run.png, feeder.screen, kScreenWidth, kScreenHeight, kScreenWidth, kScreenHeight,
                  error)) {
        return 1;
    }
    return result;
}

} // namespace vantrel
