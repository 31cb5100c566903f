// main.cpp: the Windows runner's entry. Reads the events file with the same parser as the
// program, forces its seed, and runs the real AppMain with the display's hooks, the trace
// watching them and the main window, and the feed playing the script.
//
//   vantrel_winrunner EVENTS TRACE   exits with AppMain's result; 1 when the feed stopped or the
//                                    trace could not be written; 2 for a bad command line or an
//                                    events file it cannot play.
#include <windows.h>

#include <cstdio>
#include <string>

#include "app/events.h"
#include "shell/main_window.h"
#include "game/shell_state.h"
#include "tools/winrunner/feed.h"
#include "tools/winrunner/seed.h"
#include "tools/winrunner/watch.h"

namespace {

constexpr UINT kClassString = 3; // the main window's class name

HWND MainWindow() {
    return ShellState.mainWindow;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: vantrel_winrunner EVENTS TRACE\n");
        return 2;
    }
    vantrel::EventScript script;
    std::string error;
    if (!vantrel::LoadEvents(argv[1], script, error)) {
        std::fprintf(stderr, "vantrel_winrunner: %s\n", error.c_str());
        return 2;
    }
    std::string unplayable = winrunner::Unplayable(script);
    if (!unplayable.empty()) {
        std::fprintf(stderr, "vantrel_winrunner: %s:%s\n", argv[1], unplayable.c_str());
        return 2;
    }
    std::FILE* trace = std::fopen(argv[2], "wb");
    if (trace == nullptr) {
        std::fprintf(stderr, "vantrel_winrunner: %s: cannot write the trace file\n", argv[2]);
        return 2;
    }
    if (!winrunner::RuntimeSeedFound()) {
        std::fprintf(stderr, "vantrel_winrunner: the C runtime's srand is not in msvcrt.dll\n");
        return 1;
    }
    if (script.seed) {
        winrunner::ForceSeed(*script.seed);
    }
    HINSTANCE instance = GetModuleHandleW(nullptr);
    wchar_t mainClass[100] = {};
    LoadStringW(instance, kClassString, mainClass, 100);
    winrunner::StartWatch(trace, mainClass);
    winrunner::StartFeed(script, MainWindow);
    int result = 1;
    std::string failure = winrunner::FeedFailure();
    if (failure.empty()) {
        wchar_t commandLine[1] = {0};
        result = AppMain(instance, nullptr, commandLine, SW_SHOWNORMAL);
        failure = winrunner::FeedFailure();
    }
    if (!winrunner::EndWatch(error) && failure.empty()) {
        failure = error;
    }
    if (std::fclose(trace) != 0 && failure.empty()) {
        failure = "cannot write the trace file";
    }
    if (!failure.empty()) {
        std::fprintf(stderr, "vantrel_winrunner: %s\n", failure.c_str());
        return 1;
    }
    return result;
}
