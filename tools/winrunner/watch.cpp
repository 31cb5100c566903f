// watch.cpp: the trace lines of the frame hooks and of the main window's WM_PAINT. The window is
// subclassed as it is created (a creation hook of this thread), so every WM_PAINT the system
// sends or dispatches to it is seen, the one of UpdateWindow during start-up included.
#include "tools/winrunner/watch.h"

#include "app/trace.h"
#include "display/frame_painter.h"
#include "display/full_repaint.h"
#include "game/frame_hooks.h"

namespace winrunner {
namespace {

struct Watch {
    std::FILE* trace = nullptr;
    const wchar_t* mainClass = nullptr;
    HHOOK creation = nullptr;
    HWND window = nullptr;
    WNDPROC original = nullptr;
    bool failed = false;
};

Watch watch;

void Write(const std::string& line) {
    if (watch.trace == nullptr) {
        return;
    }
    if (std::fputs(line.c_str(), watch.trace) < 0 || std::fputc('\n', watch.trace) == EOF) {
        watch.failed = true;
    }
}

void TracedShowFrame() {
    Write(vantrel::GameStateTraceLine("ShowFrame"));
    ShowFrame();
}

void TracedShowFullFrame() {
    Write(vantrel::GameStateTraceLine("ShowFullFrame"));
    ShowFullFrame();
}

LRESULT CALLBACK WatchedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        Write(vantrel::GameStateTraceLine("WM_PAINT"));
    }
    return CallWindowProcW(watch.original, window, message, wParam, lParam);
}

// The first window of the main class is the main window; the hook has done its work then.
LRESULT CALLBACK OnCreation(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND && watch.window == nullptr) {
        HWND window = reinterpret_cast<HWND>(wParam);
        wchar_t name[64] = {};
        GetClassNameW(window, name, 64);
        if (lstrcmpiW(name, watch.mainClass) == 0) {
            watch.window = window;
            watch.original = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchedProc)));
        }
    }
    return CallNextHookEx(watch.creation, code, wParam, lParam);
}

} // namespace

void StartWatch(std::FILE* trace, const wchar_t* mainClass) {
    watch = Watch();
    watch.trace = trace;
    watch.mainClass = mainClass;
    frameHooks.ShowFrame = TracedShowFrame;
    frameHooks.ShowFullFrame = TracedShowFullFrame;
    watch.creation = SetWindowsHookExW(WH_CBT, OnCreation, nullptr, GetCurrentThreadId());
}

void TraceLine(const std::string& line) {
    Write(line);
}

bool EndWatch(std::string& error) {
    if (watch.creation != nullptr) {
        UnhookWindowsHookEx(watch.creation);
        watch.creation = nullptr;
    }
    if (watch.failed) {
        error = "cannot write the trace file";
        return false;
    }
    return true;
}

} // namespace winrunner
