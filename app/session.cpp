// session.cpp: trace, frame pictures and recorded input of a run. Reads GameState and ShellState
// for the trace and the back buffer; calls the window system's observers and views.
#include "app/session.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <vantrel/gdi.h>
#include <vantrel/window.h>

#include "app/png_file.h"
#include "app/trace.h"
#include "game/frame_hooks.h"
#include "shell/shell_state.h"

namespace vantrel {
namespace {

struct Session {
    std::FILE* trace = nullptr;
    std::FILE* record = nullptr;
    std::string framesDir;
    std::uint64_t hookLines = 0;
    FrameHooks installed = {nullptr, nullptr};
    int frontRequests = 0;
    bool traceInput = false;
    std::string failure; // the first write that failed
};

Session session;

void Fail(const std::string& what) {
    if (session.failure.empty()) {
        session.failure = what;
    }
}

void WriteLine(std::FILE* file, const std::string& line, const char* what) {
    if (file == nullptr) {
        return;
    }
    if (std::fputs(line.c_str(), file) < 0 || std::fputc('\n', file) == EOF) {
        Fail(std::string("cannot write the ") + what + " file");
    }
}

void TraceHook(const char* hook) {
    if (session.trace != nullptr) {
        WriteLine(session.trace, GameStateTraceLine(hook), "trace");
    }
    ++session.hookLines;
}

// The picture the hook just composed: the top-left of the back buffer.
void SaveFrame() {
    if (session.framesDir.empty() || !session.failure.empty()) {
        return;
    }
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    if (!ReadDcPixels(ShellState.backBufferSurface, width, height, pixels)) {
        width = 0;
        height = 0;
        pixels.clear();
    }
    char name[32];
    std::snprintf(name, sizeof(name), "/%06llu.png",
                  static_cast<unsigned long long>(session.hookLines));
    std::string error;
    if (!WritePng(session.framesDir + name, pixels, width, height, kPictureWidth, kPictureHeight,
                  error)) {
        Fail(error);
    }
}

void TracedShowFrame() {
    TraceHook("ShowFrame");
    if (session.installed.ShowFrame != nullptr) {
        session.installed.ShowFrame();
    }
    SaveFrame();
}

void TracedShowFullFrame() {
    TraceHook("ShowFullFrame");
    if (session.installed.ShowFullFrame != nullptr) {
        session.installed.ShowFullFrame();
    }
    SaveFrame();
}

// MainWindow() already names the window during its creation, before ShellState records it.
void BeforeMessage(HWND window, UINT message, WPARAM, LPARAM) {
    if (message == WM_PAINT && window != nullptr && window == MainWindow()) {
        TraceHook("WM_PAINT");
    }
}

void AfterMessage(HWND window, UINT message, WPARAM, LPARAM) {
    if (message == WM_PAINT && window != nullptr && window == MainWindow()) {
        SaveFrame();
    }
}

void RecordInput(const HostEvent& input) {
    if (input.kind == HostEvent::Kind::BringToFront) {
        ++session.frontRequests;
        return;
    }
    if (session.record == nullptr && !session.traceInput) {
        return;
    }
    if (input.kind == HostEvent::Kind::KeyDown &&
        (input.virtualKey < 'A' || input.virtualKey > 'Z' || input.shift || input.alt)) {
        // Only letters with Ctrl or alone can matter to the game (its accelerators match Shift
        // and Alt exactly, and want neither); the replay presses and lets go.
        return;
    }
    // The form whose replay hands the window system this input.
    const EventForm* form = nullptr;
    for (const EventForm& f : EventForms()) {
        if (f.recorded && f.input == input.kind) {
            form = &f;
        }
    }
    if (form == nullptr) {
        return;
    }
    ScriptEvent e;
    e.kind = form->kind;
    if (form->operand == Operand::ScreenPoint) {
        // The replay refuses positions off the screen; a host clamps, but be sure.
        e.x = input.x < 0 ? 0 : (input.x >= kScreenWidth ? kScreenWidth - 1 : input.x);
        e.y = input.y < 0 ? 0 : (input.y >= kScreenHeight ? kScreenHeight - 1 : input.y);
    } else if (form->operand == Operand::Key) {
        e.letter = static_cast<char>(input.virtualKey);
        e.control = input.control;
    }
    if (session.traceInput) {
        WriteLine(session.trace, EventTraceLine(e), "trace");
    }
    if (session.record != nullptr) {
        WriteLine(session.record, FormatEvent(e), "record");
        // A desktop game may end by the process being killed; keep what was played.
        std::fflush(session.record);
    }
}

bool OpenForWriting(const std::string& path, const char* what, std::FILE*& file,
                    std::string& error) {
    file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        error = path + ": cannot write the " + what + " file (" + std::strerror(errno) + ")";
        return false;
    }
    return true;
}

void CloseFile(std::FILE*& file, const char* what) {
    if (file == nullptr) {
        return;
    }
    if (std::fclose(file) != 0) {
        Fail(std::string("cannot write the ") + what + " file");
    }
    file = nullptr;
}

} // namespace

bool OpenSession(const SessionOutputs& outputs, std::string& error) {
    session = Session();
    if (!outputs.frames.empty()) {
        struct stat info;
        if (stat(outputs.frames.c_str(), &info) != 0) {
            if (mkdir(outputs.frames.c_str(), 0777) != 0) {
                error = outputs.frames + ": cannot make the frames directory (" +
                        std::strerror(errno) + ")";
                return false;
            }
        } else if (!S_ISDIR(info.st_mode)) {
            error = outputs.frames + ": not a directory";
            return false;
        }
        if (access(outputs.frames.c_str(), W_OK) != 0) {
            error = outputs.frames + ": cannot write in the frames directory";
            return false;
        }
        session.framesDir = outputs.frames;
    }
    if (!outputs.trace.empty() && !OpenForWriting(outputs.trace, "trace", session.trace, error)) {
        return false;
    }
    if (!outputs.record.empty() &&
        !OpenForWriting(outputs.record, "record", session.record, error)) {
        CloseFile(session.trace, "trace");
        return false;
    }
    return true;
}

void StartSession(bool traceInput, RunSetup& setup) {
    session.traceInput = traceInput;
    session.installed = setup.hooks;
    setup.hooks = FrameHooks{TracedShowFrame, TracedShowFullFrame};
    setup.beforeMessage = BeforeMessage;
    setup.afterMessage = AfterMessage;
    setup.input = RecordInput;
}

void RecordSeed(std::uint32_t seed) {
    WriteLine(session.record, "seed " + std::to_string(seed), "record");
}

void TraceEvent(const ScriptEvent& event) {
    WriteLine(session.trace, EventTraceLine(event), "trace");
    // Another process may be watching the trace to see how far the script has come.
    if (session.trace != nullptr) {
        std::fflush(session.trace);
    }
}

int FrontRequests() {
    return session.frontRequests;
}

bool EndSession(std::string& error) {
    CloseFile(session.trace, "trace");
    CloseFile(session.record, "record");
    if (!session.failure.empty()) {
        error = session.failure;
        return false;
    }
    return true;
}

} // namespace vantrel
