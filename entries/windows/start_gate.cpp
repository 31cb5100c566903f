// start_gate.cpp (Windows build): the named mutex that lets one start at a time past the find.
// Calls the system's synchronisation, window station and window calls, and the resource strings
// the game names its window class and title with.
#include "entries/windows/start_gate.h"

#include <string>

#include "resources/resource_ids.h"

namespace {

// How long a start waits for the holder's window before it gives up: the holder is then stuck.
constexpr DWORD kWindowWaitMs = 30000;
// How often it looks again for the window, or for the gate let go.
constexpr DWORD kLookMs = 20;
constexpr int kNameChars = 100;

HANDLE gate = nullptr;
bool held = false;

// "Local\VANTREL-<desktop>": one gate for each desktop of this session, as the game's window is
// found only on its own desktop.
std::wstring GateName() {
    std::wstring name = L"Local\\VANTREL-";
    WCHAR desktop[256] = {0};
    DWORD needed = 0;
    if (GetUserObjectInformationW(GetThreadDesktop(GetCurrentThreadId()), UOI_NAME, desktop,
                                  sizeof(desktop) - sizeof(WCHAR), &needed)) {
        for (WCHAR* c = desktop; *c != 0; ++c) {
            name += *c == L'\\' ? L'_' : *c; // a backslash would name a namespace
        }
    }
    return name;
}

} // namespace

bool PassStartGate(HINSTANCE instance) {
    gate = CreateMutexW(nullptr, FALSE, GateName().c_str());
    if (gate == nullptr) {
        return true; // no gate to be had: the start goes on as the game alone would
    }
    WCHAR className[kNameChars];
    WCHAR title[kNameChars];
    LoadStringW(instance, CLASS_STRING, className, kNameChars);
    LoadStringW(instance, TITLE_STRING, title, kNameChars);
    DWORD start = GetTickCount();
    for (;;) {
        DWORD waited = WaitForSingleObject(gate, kLookMs);
        if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) {
            held = true; // the first, or the holder has ended (perhaps without letting go)
            return true;
        }
        if (waited == WAIT_FAILED || FindWindowW(className, title) != nullptr) {
            return true; // the game's own find brings that window forward
        }
        if (GetTickCount() - start >= kWindowWaitMs) {
            return false;
        }
    }
}

void LeaveStartGate() {
    if (held) {
        ReleaseMutex(gate);
        held = false;
    }
    if (gate != nullptr) {
        CloseHandle(gate);
        gate = nullptr;
    }
}
