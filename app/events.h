// events.h: the scripted runner's events file: one event a line, read whole and checked before
// anything is played, and written back by the desktop's recorder. Plain C++, no platform calls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

struct ScriptEvent {
    enum class Kind {
        Down, // pen messages straight to the main window, client pixels
        Move,
        Up,
        PenDown, // the stylus at screen pixels, routed by the window system
        PenMove,
        PenUp,
        Key,       // a key press, with or without Ctrl
        Command,   // WM_COMMAND with wParam `value` to the main window
        Close,     // WM_CLOSE to the main window
        WaitFront, // block until a bring-to-front request arrives, up to `value` ms
    };
    Kind kind = Kind::Close;
    int x = 0;
    int y = 0;
    char key = 0;         // 'A' to 'Z', kReturnKey or kEscapeKey (virtual-key codes), for keys
    bool control = false; // for keys
    std::uint32_t value = 0;
    int line = 0; // where it stands in the file, from 1
};

struct EventScript {
    std::optional<std::uint32_t> seed; // from a first line `seed N`
    std::vector<ScriptEvent> events;
};

// Client coordinates fill the 16-bit halves of a pen message; screen ones lie on the 240 x 322
// screen.
inline constexpr int kMaxClientCoordinate = 65535;
inline constexpr int kScreenPixelsWide = 240;
inline constexpr int kScreenPixelsHigh = 322;
inline constexpr std::uint32_t kMaxWaitMs = 600000;
// The two named keys, which an open About box acts on: `key RETURN`, `key ESCAPE`.
inline constexpr char kReturnKey = 0x0D;
inline constexpr char kEscapeKey = 0x1B;

// Parses a whole script. On a malformed line: false, and `error` reads "LINE: expected ...".
bool ParseEvents(std::string_view text, EventScript& script, std::string& error);

// Reads and parses the file; errors read "FILE: ..." or "FILE:LINE: expected ...".
bool LoadEvents(const std::string& path, EventScript& script, std::string& error);

// The event as a line of the file, without the newline (the recorder writes these).
std::string FormatEvent(const ScriptEvent& event);

// The trace's line before an event is handled: {"event":...}.
std::string EventTraceLine(const ScriptEvent& event);

} // namespace vantrel
