// program.cpp: the program's entry. Everything the command line asks for is checked before the
// game starts, so a mistake costs nothing and plays nothing.
#include "app/program.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include <vantrel/resources.h>
#include <vantrel/window.h>

#include "app/desktop.h"
#include "app/events.h"
#include "app/options.h"
#include "app/output_paths.h"
#include "app/replay_host.h"
#include "app/runner.h"
#include "app/session.h"
#include "app/signals.h"
#include "hosts/native/native_parts.h"

namespace vantrel {
namespace {

constexpr int kBadUsage = 2;
constexpr int kCannotRun = 1;
constexpr int kSecondStart = 3;

int Refuse(const std::string& message) {
    std::fprintf(stderr, "vantrel: %s\ntry 'vantrel --help'\n", message.c_str());
    return kBadUsage;
}

int Report(const std::string& message, int code) {
    std::fprintf(stderr, "vantrel: %s\n", message.c_str());
    return code;
}

// The seed of the run: the flag, else the script's first line, else (when recording, so the
// record can name it) one taken from the clock. Unset: srand gets GetTickCount as on the handheld.
bool ChooseSeed(const Options& options, const EventScript& script, std::uint32_t& seed) {
    if (options.seed) {
        seed = *options.seed;
        return true;
    }
    if (script.seed) {
        seed = *script.seed;
        return true;
    }
    if (!options.record.empty()) {
        seed = GetTickCount();
        return true;
    }
    return false;
}

// An output written only at the end is checked now, so a bad path fails before the game starts.
bool CanWriteFile(const std::string& path, std::string& error) {
    struct stat info;
    if (lstat(path.c_str(), &info) == 0) {
        if (S_ISLNK(info.st_mode)) {
            error = path + ": is a symbolic link; an output is never written through one";
            return false;
        }
        if (S_ISDIR(info.st_mode)) {
            error = path + ": is a directory";
            return false;
        }
        if (access(path.c_str(), W_OK) != 0) {
            error = path + ": cannot write the file";
            return false;
        }
        return true;
    }
    std::size_t slash = path.rfind('/');
    std::string directory = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    if (access(directory.c_str(), W_OK) != 0) {
        error = path + ": cannot write in the directory " + directory;
        return false;
    }
    return true;
}

} // namespace

int RunProgram(const std::vector<std::string>& args) {
    CatchCloseSignals(); // before any thread starts, so every thread leaves them to it
    Options options;
    std::string error;
    if (!ParseOptions(args, options, error)) {
        return Refuse(error);
    }
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::puts("vantrel 1.0.0");
        return 0;
    }

    HeadlessRun run;
    if (!options.events.empty()) {
        if (!LoadEvents(options.events, run.script, error)) {
            return Refuse(error);
        }
        run.scriptName = options.events;
    }
    run.png = options.png;
    if (!run.png.empty() && !CanWriteFile(run.png, error)) {
        return Refuse(error);
    }
    if (!CheckRunFiles({{"--events", options.events},
                        {"--trace", options.trace},
                        {"--record", options.record},
                        {"--png", options.png},
                        {"--frames", options.frames, true}},
                       error)) {
        return Refuse(error);
    }

    HINSTANCE instance = ProgramModule();
    if (instance == nullptr) {
        return Report("the program's built-in resources cannot be read", kCannotRun);
    }

    // The desktop window shows only with its first frame, so a refusal below shows nothing.
    std::unique_ptr<Host> desktop;
    if (!options.headless) {
        desktop = OpenDesktopHost(options, error);
        if (!desktop) {
            return Report(error + "; to play without a display, use 'vantrel --headless "
                                  "--events FILE'",
                          kCannotRun);
        }
    }

    SessionOutputs outputs;
    outputs.trace = options.trace;
    outputs.frames = options.frames;
    outputs.record = options.record;
    if (!OpenSession(outputs, error)) {
        return Refuse(error);
    }

    RunSetup setup;
    setup.glyphs = &NativeGlyphs();
    setup.rendezvous = &SocketRendezvous();
    std::uint32_t seed = 0;
    if (ChooseSeed(options, run.script, seed)) {
        setup.seed = seed;
        RecordSeed(seed);
    }
    if (!options.desktop.empty()) {
        setup.rendezvous->SetDesktop(options.desktop);
    }
    // The desktop traces the player's input; a script, its own events (until it is over).
    StartSession(!options.headless && options.events.empty(), setup);

    int result = 0;
    error.clear();
    if (options.headless) {
        result = RunHeadless(run, setup, error);
    } else if (!options.events.empty()) {
        // The script in the window, then the player's game.
        ReplayHost replay(*desktop, ScriptFeed(run, error), [] { TraceInput(true); });
        std::string lost;
        result = RunDesktop(replay, instance, setup, lost);
        if (!lost.empty()) {
            error = lost;
        } else if (result == 0 && !error.empty()) {
            result = kCannotRun;
        }
    } else {
        result = RunDesktop(*desktop, instance, setup, error);
    }
    std::string runError = error;
    // Another copy held the desktop: this start played nothing. Without an answer from it, or
    // with outputs asked for, that is no success.
    SecondStart second = SecondStartOutcome();
    if (second.outcome == SecondStart::Outcome::NoAnswer ||
        second.outcome == SecondStart::Outcome::NotACopy) {
        AbandonSession();
        return Report(second.problem, kCannotRun);
    }
    if (second.outcome == SecondStart::Outcome::Answered &&
        !(options.trace.empty() && options.record.empty() && options.png.empty() &&
          options.frames.empty())) {
        AbandonSession();
        std::string copy =
            "the running copy" +
            (second.pid > 0 ? " (pid " + std::to_string(second.pid) + ")" : std::string());
        return Report("ended as a second start: " + copy +
                          " was brought to the front; nothing was played and no output written",
                      kSecondStart);
    }
    bool written = EndSession(error);
    if (result != 0 && !runError.empty()) {
        return Report(runError, result);
    }
    if (!written) {
        return Report(error, kCannotRun);
    }
    return result;
}

} // namespace vantrel
