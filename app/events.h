// events.h: the scripted runner's events file: one event a line, read whole and checked before
// anything is played, then read again an event at a time as it plays, and written back by the
// desktop's recorder. Plain C++ over the host's event record; no platform calls.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <vantrel/basics.h>
#include <vantrel/host.h>

namespace vantrel {

struct ScriptEvent {
    enum class Kind {
        Down, // the stylus at the main window's client pixels, routed as the pen is
        Move,
        Up,      // where the stylus last was
        PenDown, // the stylus at screen pixels, routed by the window system
        PenMove,
        PenUp,
        Done,      // a tap on the Done button of the full-screen dialog
        Key,       // a key press, with or without Ctrl
        Command,   // WM_COMMAND with wParam `value` to the main window
        Close,     // WM_CLOSE to the main window
        WaitFront, // block until a bring-to-front request arrives, up to `value` ms
        Menu,      // taps that open the menu bar's menu and pick the item whose text is `text`
    };
    Kind kind = Kind::Close;
    int x = 0;
    int y = 0;
    char key = 0;         // 'A' to 'Z' or a named key (virtual-key codes, kNamedKeys), for keys
    bool control = false; // for keys
    std::uint32_t value = 0;
    std::string text; // for menu items
    int line = 0;     // where it stands in the file, from 1
};

// What follows an event's words on its line.
enum class Operand {
    None,
    ClientPoint,  // X Y, each 0 to kMaxClientCoordinate
    ScreenPoint,  // X Y on the screen
    Key,          // CTRL+<letter> or <letter>, either case
    Number,       // N, 0 to 4294967295
    Milliseconds, // MS, 0 to kMaxWaitMs
    Text,         // TEXT, one word of printable ASCII but quotes and backslashes, as a menu
                  // item reads; up to kMaxMenuText characters
};

// Where a stylus event puts the pen.
enum class Aim {
    None,       // not the stylus
    Operand,    // at the operand's point (a ClientPoint made a screen point)
    LastPoint,  // where the stylus last was
    DoneButton, // pressed and let go on the full-screen dialog's Done button
    MenuItem,   // pressed and let go on the menu bar's drop-down button, then on the item of
                // the menu it opened whose text is the operand
};

// One form of the events file, the one place an event is named: the parser, the writer, the
// trace, the runner, the recorder and --help all read this table (events.cpp).
struct EventForm {
    ScriptEvent::Kind kind;
    std::string_view words; // as the file spells it: "down", "pen down"; the trace's "event"
                            // is the first word and its "action" the second
    Operand operand;
    std::string_view traceName; // the trace's name for a Number, Milliseconds or Text operand
    HostEvent::Kind input;      // what the runner hands the window system
    Aim aim;                    // for pen input: where
    bool recorded;              // the recorder writes that input back as this form
    std::uint32_t message;      // for PostToMain: the message and its wParam (a Number
    std::uint32_t wParam;       // operand gives the wParam)
};

// Every form, in the order --help lists them.
std::span<const EventForm> EventForms();
const EventForm& FormOf(ScriptEvent::Kind kind);

// The forms as --help lists them: "down X Y | move X Y | up | pen down X Y | ...".
std::string EventSyntax();

// A checked script: its text is kept as it came and its events are read from it as they are
// played (EventReader), so memory stays the file's size however many events it holds.
struct EventScript {
    std::optional<std::uint32_t> seed; // from a first line `seed N`
    std::string text;                  // every line of it an event, the seed, a comment or blank
    std::size_t size = 0;              // how many events it holds

    // Every event at once, for tests and small scripts.
    std::vector<ScriptEvent> Events() const;
};

// Reads a checked script's events in order, one at a time. The script must outlive it.
class EventReader {
  public:
    explicit EventReader(const EventScript& script);
    // The next event; false after the last.
    bool Next(ScriptEvent& event);

  private:
    std::string_view text_;
    std::size_t at_ = 0;
    int line_ = 0;
    bool first_ = true; // no line with words read yet
};

// Client coordinates fill the 16-bit halves of a pen message; screen ones lie on the screen
// (kScreenWidth x kScreenHeight, vantrel/basics.h).
inline constexpr int kMaxClientCoordinate = 65535;
inline constexpr std::uint32_t kMaxWaitMs = 600000;
inline constexpr std::size_t kMaxMenuText = 40;
// The named keys: Return and Escape, which an open About box acts on (`key RETURN`), and F10, Up
// and Down, which open the menu and move through it.
inline constexpr char kReturnKey = VK_RETURN;
inline constexpr char kEscapeKey = VK_ESCAPE;
inline constexpr char kF10Key = VK_F10;
inline constexpr char kUpKey = VK_UP;
inline constexpr char kDownKey = VK_DOWN;
struct NamedKey {
    std::string_view name;
    char key;
};
inline constexpr NamedKey kNamedKeys[] = {{"RETURN", kReturnKey},
                                          {"ESCAPE", kEscapeKey},
                                          {"F10", kF10Key},
                                          {"UP", kUpKey},
                                          {"DOWN", kDownKey}};
// The name of a named key, or empty.
std::string_view NameOfKey(char key);

// Checks a whole script and keeps it. A leading UTF-8 byte-order mark is passed over, and a line
// may end in LF, CR LF or a lone CR. On a malformed line: false, an empty script, and `error`
// reads "LINE: expected ...".
bool ParseEvents(std::string_view text, EventScript& script, std::string& error);

// Reads and parses the file; errors read "FILE: ..." or "FILE:LINE: expected ...".
bool LoadEvents(const std::string& path, EventScript& script, std::string& error);

// The event as a line of the file, without the newline (the recorder writes these).
std::string FormatEvent(const ScriptEvent& event);

// The trace's line before an event is handled: {"event":...}.
std::string EventTraceLine(const ScriptEvent& event);

} // namespace vantrel
