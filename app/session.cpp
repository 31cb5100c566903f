// session.cpp: trace, frame pictures and recorded input of a run. Reads GameState and ShellState
// for the trace and the back buffer; calls the window system's observers and views.
#include "app/session.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <vantrel/gdi.h>
#include <vantrel/window.h>

#include "app/output_file.h"
#include "app/png_file.h"
#include "app/trace.h"
#include "game/frame_hooks.h"
#include "game/shell_state.h"

namespace vantrel {
namespace {

struct Session {
    std::unique_ptr<OutputFile> trace;
    std::unique_ptr<OutputFile> record;
    std::string framesDir;
    int framesFd = -1; // the frames folder, opened once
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

void WriteLine(const std::unique_ptr<OutputFile>& file, const std::string& line, const char* what) {
    if (!file) {
        return;
    }
    if (std::fputs(line.c_str(), file->Stream()) < 0 || std::fputc('\n', file->Stream()) == EOF) {
        file->Fail(errno);
        Fail(file->ShownAs() + ": cannot write the " + what + " file (" + std::strerror(errno) +
             ")");
    }
}

void TraceHook(const char* hook) {
    if (session.trace) {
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
    if (!WritePngIn(session.framesFd, name + 1, session.framesDir + name, pixels, width, height,
                    kPictureWidth, kPictureHeight, error)) {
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
    if (!session.record && !session.traceInput) {
        return;
    }
    // What can matter: letters with Ctrl or alone (the accelerators match Shift and Alt exactly,
    // and want neither); Return and Escape, which an open About box and menu act on whatever is
    // held; F10, Up and Down, which open the menu and move through it, without Alt. The keys a
    // host kept for the board never come here: the pen events they stood for do. The replay
    // presses and lets go.
    const unsigned key = input.virtualKey;
    const bool boxKey =
        key == static_cast<unsigned>(kReturnKey) || key == static_cast<unsigned>(kEscapeKey);
    const bool menuKey = key == static_cast<unsigned>(kF10Key) ||
                         key == static_cast<unsigned>(kUpKey) ||
                         key == static_cast<unsigned>(kDownKey);
    const bool letter = key >= 'A' && key <= 'Z' && !input.shift;
    if (input.kind == HostEvent::Kind::KeyDown && !boxKey && ((!letter && !menuKey) || input.alt)) {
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
        e.key = static_cast<char>(input.virtualKey);
        e.control = input.control;
    }
    if (session.traceInput) {
        WriteLine(session.trace, EventTraceLine(e), "trace");
    }
    if (session.record) {
        WriteLine(session.record, FormatEvent(e), "record");
        // Each input reaches the file at once, so a full disk is known when it happens.
        if (!session.record->Flush()) {
            Fail(session.record->ShownAs() + ": cannot write the record file (" +
                 std::strerror(errno) + ")");
        }
    }
}

bool OpenForWriting(const std::string& path, std::unique_ptr<OutputFile>& file,
                    std::string& error) {
    file = std::make_unique<OutputFile>();
    if (!file->Open(path, error)) {
        file.reset();
        return false;
    }
    return true;
}

// Puts a finished output in place; a failure is the session's.
void CommitFile(std::unique_ptr<OutputFile>& file) {
    if (!file) {
        return;
    }
    std::string error;
    if (!file->Commit(error)) {
        Fail(error);
    }
    file.reset();
}

} // namespace

bool OpenSession(const SessionOutputs& outputs, std::string& error) {
    if (session.framesFd >= 0) {
        close(session.framesFd);
    }
    session = Session();
    if (!outputs.frames.empty()) {
        // Made private to this user; an existing one is taken as it is, but never through a
        // symbolic link, and each picture is renamed into it (a planted link is refused).
        bool made = mkdir(outputs.frames.c_str(), 0700) == 0;
        if (!made && errno != EEXIST) {
            error = outputs.frames + ": cannot make the frames directory (" + std::strerror(errno) +
                    ")";
            return false;
        }
        int fd = open(outputs.frames.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            struct stat info;
            bool link = lstat(outputs.frames.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
            error = outputs.frames + (link ? ": is a symbolic link; frames are never written "
                                             "through one"
                                           : ": not a directory");
            return false;
        }
        if (made) {
            fchmod(fd, 0700);
        }
        if (faccessat(fd, ".", W_OK, AT_EACCESS) != 0) {
            close(fd);
            error = outputs.frames + ": cannot write in the frames directory";
            return false;
        }
        session.framesFd = fd;
        session.framesDir = outputs.frames;
    }
    if (!outputs.trace.empty() && !OpenForWriting(outputs.trace, session.trace, error)) {
        return false;
    }
    if (!outputs.record.empty() && !OpenForWriting(outputs.record, session.record, error)) {
        session.trace.reset();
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

void TraceInput(bool on) {
    session.traceInput = on;
}

void RecordSeed(std::uint32_t seed) {
    WriteLine(session.record, "seed " + std::to_string(seed), "record");
}

void TraceEvent(const ScriptEvent& event) {
    WriteLine(session.trace, EventTraceLine(event), "trace");
}

void FlushTrace() {
    if (session.trace && !session.trace->Flush()) {
        Fail(session.trace->ShownAs() + ": cannot write the trace file (" + std::strerror(errno) +
             ")");
    }
}

int FrontRequests() {
    return session.frontRequests;
}

bool EndSession(std::string& error) {
    CommitFile(session.trace);
    CommitFile(session.record);
    if (session.framesFd >= 0) {
        close(session.framesFd);
        session.framesFd = -1;
    }
    if (!session.failure.empty()) {
        error = session.failure;
        return false;
    }
    return true;
}

void AbandonSession() {
    for (std::unique_ptr<OutputFile>* file : {&session.trace, &session.record}) {
        if (*file) {
            (*file)->Abandon();
            file->reset();
        }
    }
    if (session.framesFd >= 0) {
        close(session.framesFd);
        session.framesFd = -1;
    }
}

} // namespace vantrel
