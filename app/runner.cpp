// runner.cpp: the feed of the headless runner. Each call of the feed is a moment when the queue
// is empty and no repaint is pending: it notes the screen for --png, traces the next event and
// hands it to the window system.
#include "app/runner.h"

#include <chrono>
#include <thread>
#include <vector>

#include <vantrel/resources.h>
#include <vantrel/window.h>

#include "app/png_file.h"
#include "app/session.h"
#include "app/signals.h"
#include "shell/main_window.h"

namespace vantrel {
namespace {

// How often a wait-front looks again for the request while it blocks.
constexpr int kFrontPollMs = 2;

struct Feeder {
    const HeadlessRun* run = nullptr;
    std::size_t next = 0;
    bool keyUpPending = false;
    HostEvent keyUp;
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

HostEvent Pen(HostEvent::Kind kind, const ScriptEvent& s) {
    HostEvent e;
    e.kind = kind;
    e.x = s.x;
    e.y = s.y;
    return e;
}

bool Feed(Feeder& f, HostEvent& out) {
    if (f.finished) {
        return false;
    }
    if (!f.run->png.empty()) {
        ReadScreen(f.screen);
        f.haveScreen = true;
    }
    if (f.keyUpPending) {
        f.keyUpPending = false;
        out = f.keyUp;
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
        out = PostToMain(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(s.x, s.y));
        break;
    case ScriptEvent::Kind::Move:
        out = PostToMain(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(s.x, s.y));
        break;
    case ScriptEvent::Kind::Up:
        out = PostToMain(WM_LBUTTONUP, 0, 0);
        break;
    case ScriptEvent::Kind::PenDown:
        out = Pen(HostEvent::Kind::PenDown, s);
        break;
    case ScriptEvent::Kind::PenMove:
        out = Pen(HostEvent::Kind::PenMove, s);
        break;
    case ScriptEvent::Kind::PenUp:
        out = Pen(HostEvent::Kind::PenUp, s);
        break;
    case ScriptEvent::Kind::Key:
        out = HostEvent();
        out.kind = HostEvent::Kind::KeyDown;
        out.virtualKey = static_cast<unsigned>(s.key);
        out.control = s.control;
        f.keyUp = out;
        f.keyUp.kind = HostEvent::Kind::KeyUp;
        f.keyUpPending = true;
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
    SetSignalTarget(host.get());
    WCHAR commandLine[1] = {0};
    int result = AppMain(ProgramModule(), nullptr, commandLine, SW_SHOW);
    SetSignalTarget(nullptr);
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
