// runner.cpp: the feed of the headless runner. Each call of the feed is a moment when the queue
// is empty and no repaint is pending: it notes the screen for --png, traces the next event and
// hands it to the window system. Every stylus event is routed as a player's pen is, so while a
// box or a menu is up it goes where the pen would; a press while the stylus is down lifts it
// first.
#include "app/runner.h"

#include <chrono>
#include <csignal>
#include <memory>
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

const char* SignalName(int signal) {
    switch (signal) {
    case SIGHUP:
        return "SIGHUP";
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    default:
        return "a signal";
    }
}

struct Feeder {
    explicit Feeder(const HeadlessRun& r) : run(&r), reader(r.script) {}
    const HeadlessRun* run;
    EventReader reader;  // the script, read as it plays
    ScriptEvent current; // the event being played, while `atEvent`
    bool atEvent = false;
    bool secondPending = false; // the key-up of a key, the pen-up of a tap on Done
    HostEvent second;
    POINT stylus{0, 0};  // where the stylus last was, in screen pixels
    bool held = false;   // pressed and not yet lifted
    bool traced = false; // the next event's line is in the trace (it waits for a lift first)
    int menuTap = 0;     // of a menu event: the press or lift on the button or the item next
    bool waiting = false;
    std::chrono::steady_clock::time_point deadline;
    int frontsUsed = 0;
    bool finished = false;
    bool haveScreen = false;
    std::vector<std::uint32_t> screen;
    std::string failure;
};

// Where the stylus event puts the pen, in screen pixels.
POINT StylusPoint(const EventForm& form, const ScriptEvent& s, POINT last) {
    switch (form.aim) {
    case Aim::Operand: {
        POINT p{s.x, s.y};
        // A client point of the main window; with none, where it would stand.
        if (form.operand == Operand::ClientPoint && !ClientToScreen(MainWindow(), &p)) {
            p = POINT{s.x, s.y + kBarHeight};
        }
        return p;
    }
    case Aim::DoneButton:
        return DoneButtonPoint();
    case Aim::LastPoint:
    case Aim::MenuItem: // its taps are aimed by MenuTap
    case Aim::None:
        break;
    }
    return last;
}

// A menu event's four taps, each at a moment of its own as a script's taps are: pressed and let
// go on the menu bar's button, then on the item of the menu it opened, found by its text.
bool MenuTap(Feeder& f, const ScriptEvent& s, HostEvent& out) {
    const bool press = f.menuTap % 2 == 0;
    if (press) {
        POINT at;
        bool found = f.menuTap == 0
                         ? MenuButtonPoint(at)
                         : MenuItemPoint(std::u16string(s.text.begin(), s.text.end()), at);
        if (!found) {
            f.failure = f.run->scriptName + ":" + std::to_string(s.line) + ": menu " + s.text +
                        (f.menuTap == 0 ? ": there is no menu bar to open the menu from"
                                        : ": the menu has no item '" + s.text +
                                              "' (or did not open: a box is up)");
            f.finished = true;
            return false;
        }
        f.stylus = at;
    }
    out = HostEvent();
    out.kind = press ? HostEvent::Kind::PenDown : HostEvent::Kind::PenUp;
    out.x = f.stylus.x;
    out.y = f.stylus.y;
    f.held = press;
    if (++f.menuTap == 4) {
        f.menuTap = 0;
        f.atEvent = false;
        f.traced = false;
    }
    return true;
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
    if (!f.atEvent && !f.reader.Next(f.current)) {
        f.finished = true;
        return false;
    }
    f.atEvent = true;
    const ScriptEvent& s = f.current;
    if (s.kind == ScriptEvent::Kind::WaitFront) {
        if (!f.waiting) {
            TraceEvent(s);
            FlushTrace();
            f.waiting = true;
            f.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(s.value);
        }
        if (FrontRequests() > f.frontsUsed) {
            ++f.frontsUsed;
            f.waiting = false;
            f.atEvent = false;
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
    const EventForm& form = FormOf(s.kind);
    if (!f.traced) {
        TraceEvent(s);
        f.traced = true;
    }
    if (form.aim == Aim::MenuItem && f.menuTap > 0) {
        return MenuTap(f, s, out);
    }
    if (form.input == HostEvent::Kind::PenDown && f.held) {
        // A press while the stylus is down: it is lifted where it last was first, at a moment
        // of its own, and pressed at the next.
        f.held = false;
        out = HostEvent();
        out.kind = HostEvent::Kind::PenUp;
        out.x = f.stylus.x;
        out.y = f.stylus.y;
        return true;
    }
    if (form.aim == Aim::MenuItem) {
        return MenuTap(f, s, out);
    }
    f.atEvent = false;
    f.traced = false;
    out = HostEvent();
    if (s.kind == ScriptEvent::Kind::Command && f.held) {
        // A command comes as the menu's would, and the stylus cannot reach the menu while it
        // holds a stroke (nor does an accelerator give one then): dropped, as under a box.
        out.kind = HostEvent::Kind::Wake;
        return true;
    }
    // What the event hands the window system stands in its row of the events table.
    out.kind = form.input;
    out.message = form.message;
    out.wParam = form.operand == Operand::Number ? s.value : form.wParam;
    if (form.aim != Aim::None) {
        f.stylus = StylusPoint(form, s, f.stylus);
        out.x = f.stylus.x;
        out.y = f.stylus.y;
        if (form.aim == Aim::DoneButton) {
            // A tap: pressed and let go at once.
            f.second = out;
            f.second.kind = HostEvent::Kind::PenUp;
            f.secondPending = true;
        } else if (out.kind != HostEvent::Kind::PenMove) {
            f.held = out.kind == HostEvent::Kind::PenDown;
        }
    } else if (form.operand == Operand::Key) {
        // A key is pressed and let go.
        out.virtualKey = static_cast<unsigned>(s.key);
        out.control = s.control;
        f.second = out;
        f.second.kind = HostEvent::Kind::KeyUp;
        f.secondPending = true;
    }
    if (out.kind == HostEvent::Kind::Close) {
        f.finished = true;
    }
    return true;
}

} // namespace

HostFeed ScriptFeed(const HeadlessRun& run, std::string& failure) {
    auto feeder = std::make_shared<Feeder>(run);
    return [feeder, &failure](HostEvent& event) {
        bool fed = Feed(*feeder, event);
        if (!feeder->failure.empty()) {
            failure = feeder->failure;
        }
        return fed;
    };
}

int RunHeadless(const HeadlessRun& run, RunSetup setup, std::string& error) {
    Feeder feeder(run);
    std::unique_ptr<Host> host =
        MakeHeadlessHost([&feeder](HostEvent& event) { return Feed(feeder, event); });
    std::string openError;
    if (!host->Open(openError)) {
        error = "cannot start the headless host: " + openError;
        return 1;
    }
    setup.host = host.get();
    int result = 0;
    {
        RunScope scope(setup);
        SetSignalTarget(host.get());
        WCHAR commandLine[1] = {0};
        result = AppMain(ProgramModule(), nullptr, commandLine, SW_SHOW);
        SetSignalTarget(nullptr);
    }
    if (!feeder.failure.empty()) {
        error = feeder.failure;
        return 1;
    }
    if (!run.png.empty() && feeder.haveScreen &&
        !WritePng(run.png, feeder.screen, kScreenWidth, kScreenHeight, kScreenWidth, kScreenHeight,
                  error)) {
        return 1;
    }
    // A close the script did not ask for: say where it stopped, and leave with the signal's code.
    if (int signal = CloseSignal(); signal != 0 && !feeder.finished) {
        // The line of the event last read: the one that was playing (or waiting) when it came.
        int line = feeder.current.line;
        error = run.scriptName + (line > 0 ? ":" + std::to_string(line) : "") +
                ": cut short by signal " + std::to_string(signal) + " (" + SignalName(signal) +
                ") before the script's end; the outputs hold what was played";
        return 128 + signal;
    }
    return result;
}

} // namespace vantrel
