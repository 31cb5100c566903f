// events.cpp: parsing and writing of the runner's events file. Every number is range-checked
// and every line read whole, so a bad script is refused before a single event is played; the
// checked text is then read again, an event at a time, as the runner plays it.
#include "app/events.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The Windows runner builds this file too: its C runtime has neither of the first two flags (nor
// FIFOs to wait on), and reads in text mode unless told otherwise.
#ifndef O_NONBLOCK
#define O_NONBLOCK 0
#endif
#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif
#ifndef O_BINARY
#define O_BINARY 0
#endif

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <utility>

#include <windows.h>

#include <vantrel/basics.h>

namespace vantrel {
namespace {

constexpr std::size_t kMaxScriptBytes = 64u << 20;

// The words of a line. No form has more than four, so the rest are only counted (up to one
// more), and a line costs no allocation however many there are.
struct Words {
    static constexpr std::size_t kKept = 5;
    std::string_view word[kKept];
    std::size_t count = 0;

    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    std::string_view operator[](std::size_t i) const { return word[i]; }
};

Words SplitWords(std::string_view line) {
    Words words;
    std::size_t i = 0;
    while (i < line.size() && words.count < Words::kKept) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        if (i > start) {
            words.word[words.count++] = line.substr(start, i - start);
        }
    }
    return words;
}

// Plain decimal digits within [low, high]; no sign, no spaces, no leading '+'.
bool ReadNumber(std::string_view word, std::uint64_t low, std::uint64_t high, std::uint64_t& out) {
    if (word.empty() || word.size() > 10) {
        return false;
    }
    for (char c : word) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    std::uint64_t value = 0;
    auto result = std::from_chars(word.data(), word.data() + word.size(), value);
    if (result.ec != std::errc() || result.ptr != word.data() + word.size()) {
        return false;
    }
    if (value < low || value > high) {
        return false;
    }
    out = value;
    return true;
}

bool ReadPoint(const Words& words, std::size_t first, int maxX, int maxY, ScriptEvent& event) {
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    if (words.size() != first + 2 || !ReadNumber(words[first], 0, maxX, x) ||
        !ReadNumber(words[first + 1], 0, maxY, y)) {
        return false;
    }
    event.x = static_cast<int>(x);
    event.y = static_cast<int>(y);
    return true;
}

// `CTRL+<key>` or a plain key: a letter or a named key, either case.
bool ReadKey(std::string_view word, ScriptEvent& event) {
    event.control = false;
    if (word.size() > 5 && EqualsIgnoringAsciiCase(word.substr(0, 5), std::string_view("CTRL+"))) {
        event.control = true;
        word.remove_prefix(5);
    }
    for (const NamedKey& named : kNamedKeys) {
        if (EqualsIgnoringAsciiCase(word, named.name)) {
            event.key = named.key;
            return true;
        }
    }
    if (word.size() != 1) {
        return false;
    }
    char c = AsciiUpper(word[0]);
    if (c < 'A' || c > 'Z') {
        return false;
    }
    event.key = c;
    return true;
}

std::string Quoted(std::string_view word) {
    std::string out = "'";
    for (char c : word.substr(0, 40)) {
        out += (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) ? '?'
                                                                                               : c;
    }
    if (word.size() > 40) {
        out += "...";
    }
    return out + "'";
}

using Kind = ScriptEvent::Kind;
using Input = HostEvent::Kind;

constexpr EventForm kForms[] = {
    {Kind::Down, "down", Operand::ClientPoint, "", Input::PenDown, Aim::Operand, false, 0, 0},
    {Kind::Move, "move", Operand::ClientPoint, "", Input::PenMove, Aim::Operand, false, 0, 0},
    {Kind::Up, "up", Operand::None, "", Input::PenUp, Aim::LastPoint, false, 0, 0},
    {Kind::PenDown, "pen down", Operand::ScreenPoint, "", Input::PenDown, Aim::Operand, true, 0, 0},
    {Kind::PenMove, "pen move", Operand::ScreenPoint, "", Input::PenMove, Aim::Operand, true, 0, 0},
    {Kind::PenUp, "pen up", Operand::ScreenPoint, "", Input::PenUp, Aim::Operand, true, 0, 0},
    {Kind::Done, "done", Operand::None, "", Input::PenDown, Aim::DoneButton, false, 0, 0},
    {Kind::Key, "key", Operand::Key, "", Input::KeyDown, Aim::None, true, 0, 0},
    {Kind::Command, "command", Operand::Number, "id", Input::PostToMain, Aim::None, false,
     WM_COMMAND, 0},
    {Kind::Close, "close", Operand::None, "", Input::Close, Aim::None, true, 0, 0},
    {Kind::WaitFront, "wait-front", Operand::Milliseconds, "ms", Input::Wake, Aim::None, false, 0,
     0},
};

std::string_view FirstWord(std::string_view words) {
    return words.substr(0, words.find(' '));
}

// The second word of a two-word form ("down" of "pen down"), else empty.
std::string_view Action(std::string_view words) {
    std::size_t space = words.find(' ');
    return space == std::string_view::npos ? std::string_view() : words.substr(space + 1);
}

// How the operand is written in --help and in messages.
const char* OperandSyntax(Operand operand) {
    switch (operand) {
    case Operand::ClientPoint:
    case Operand::ScreenPoint:
        return " X Y";
    case Operand::Key:
        return " [CTRL+]KEY";
    case Operand::Number:
        return " N";
    case Operand::Milliseconds:
        return " MS";
    case Operand::None:
        break;
    }
    return "";
}

// What a malformed line of the form was expected to be.
std::string Expected(const EventForm& form) {
    const std::string quoted = "'" + std::string(form.words) + OperandSyntax(form.operand) + "'";
    switch (form.operand) {
    case Operand::None:
        return quoted + " with nothing after it";
    case Operand::ClientPoint:
        return quoted + " with X and Y from 0 to " + std::to_string(kMaxClientCoordinate);
    case Operand::ScreenPoint:
        return quoted + " with X from 0 to " + std::to_string(kScreenWidth - 1) +
               " and Y from 0 to " + std::to_string(kScreenHeight - 1);
    case Operand::Key:
        return "'" + std::string(form.words) + " CTRL+<key>' or '" + std::string(form.words) +
               " <key>' with a letter, RETURN, ESCAPE, F10, UP or DOWN";
    case Operand::Number:
        return quoted + " with N from 0 to 4294967295";
    case Operand::Milliseconds:
        return quoted + " with MS from 0 to " + std::to_string(kMaxWaitMs);
    }
    return quoted;
}

// Reads the operand from words[first...] into the event; false when it is malformed.
bool ReadOperand(Operand operand, const Words& words, std::size_t first, ScriptEvent& event) {
    std::uint64_t n = 0;
    switch (operand) {
    case Operand::None:
        return words.size() == first;
    case Operand::ClientPoint:
        return ReadPoint(words, first, kMaxClientCoordinate, kMaxClientCoordinate, event);
    case Operand::ScreenPoint:
        return ReadPoint(words, first, kScreenWidth - 1, kScreenHeight - 1, event);
    case Operand::Key:
        return words.size() == first + 1 && ReadKey(words[first], event);
    case Operand::Number:
    case Operand::Milliseconds:
        if (words.size() != first + 1 ||
            !ReadNumber(words[first], 0, operand == Operand::Number ? 0xFFFFFFFFu : kMaxWaitMs,
                        n)) {
            return false;
        }
        event.value = static_cast<std::uint32_t>(n);
        return true;
    }
    return false;
}

std::string KeyName(const ScriptEvent& e) {
    std::string_view named = NameOfKey(e.key);
    std::string name = named.empty() ? std::string(1, e.key) : std::string(named);
    return std::string(e.control ? "CTRL+" : "") + name;
}

// The operand as the file writes it, with its leading space.
std::string OperandText(Operand operand, const ScriptEvent& e) {
    switch (operand) {
    case Operand::ClientPoint:
    case Operand::ScreenPoint:
        return " " + std::to_string(e.x) + " " + std::to_string(e.y);
    case Operand::Key:
        return " " + KeyName(e);
    case Operand::Number:
    case Operand::Milliseconds:
        return " " + std::to_string(e.value);
    case Operand::None:
        break;
    }
    return "";
}

// A first word no form has: the list of the first words there are.
std::string ExpectedAnEvent(std::string_view word) {
    std::string names;
    std::string_view last;
    for (const EventForm& form : kForms) {
        std::string_view first = FirstWord(form.words);
        if (first != last) {
            names += std::string(first) + (&form == &kForms[std::size(kForms) - 1] ? " " : ", ");
            last = first;
        }
    }
    return "an event (" + names + "or a first seed), got " + Quoted(word);
}

// One line already split into words (at least one). The empty string on success, else what was
// expected.
std::string ParseLine(const Words& words, bool firstEvent, std::optional<std::uint32_t>& seed,
                      ScriptEvent& event, bool& isEvent) {
    isEvent = false;
    if (words[0] == "seed") {
        std::uint64_t n = 0;
        if (!firstEvent) {
            return "'seed N' only as the first line";
        }
        if (words.size() != 2 || !ReadNumber(words[1], 0, 0xFFFFFFFFu, n)) {
            return "'seed N' with N from 0 to 4294967295";
        }
        seed = static_cast<std::uint32_t>(n);
        return "";
    }
    std::string actions; // of the forms that share the first word, for "pen down|move|up"
    std::string_view operandSyntax;
    for (const EventForm& form : kForms) {
        if (FirstWord(form.words) != words[0]) {
            continue;
        }
        std::string_view action = Action(form.words);
        if (!action.empty()) {
            actions += (actions.empty() ? "" : "|") + std::string(action);
            operandSyntax = OperandSyntax(form.operand);
            if (words.size() < 2 || words[1] != action) {
                continue;
            }
        }
        event.kind = form.kind;
        isEvent = true;
        return ReadOperand(form.operand, words, action.empty() ? 1 : 2, event) ? ""
                                                                               : Expected(form);
    }
    if (!actions.empty()) {
        return "'" + std::string(words[0]) + " " + actions + std::string(operandSyntax) + "'";
    }
    return ExpectedAnEvent(words[0]);
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Where the first line starts: after a UTF-8 byte-order mark, which some editors write.
std::size_t FirstLine(std::string_view text) {
    return text.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0;
}

// The line at `at`, without its end (LF, CR LF or a lone CR); `at` moves past the end.
std::string_view TakeLine(std::string_view text, std::size_t& at) {
    std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) {
        end = text.size();
    }
    std::string_view line = text.substr(at, end - at);
    at = end;
    if (at < text.size() && text[at] == '\r') {
        ++at;
    }
    if (at < text.size() && text[at] == '\n') {
        ++at;
    }
    return line;
}

// Reads lines from `at` to the next event, checking each: true with the event, false at the end
// or, with `expected` set, at a malformed line (`line` is then its number).
bool NextEvent(std::string_view text, std::size_t& at, int& line, bool& firstEvent,
               std::optional<std::uint32_t>& seed, ScriptEvent& event, std::string& expected) {
    while (at < text.size()) {
        std::string_view content = TakeLine(text, at);
        ++line;
        std::size_t hash = content.find('#');
        if (hash != std::string_view::npos) {
            content = content.substr(0, hash);
        }
        Words words = SplitWords(content);
        if (words.empty()) {
            continue;
        }
        event = ScriptEvent();
        event.line = line;
        bool isEvent = false;
        expected = ParseLine(words, firstEvent, seed, event, isEvent);
        if (!expected.empty()) {
            return false;
        }
        firstEvent = false;
        if (isEvent) {
            return true;
        }
    }
    return false;
}

// Checks the whole text: the seed and the count of events, or false with the error.
bool CheckEvents(std::string_view text, EventScript& script, std::string& error) {
    std::size_t at = FirstLine(text);
    int line = 0;
    bool firstEvent = true;
    ScriptEvent event;
    std::string expected;
    script.seed.reset();
    script.size = 0;
    while (NextEvent(text, at, line, firstEvent, script.seed, event, expected)) {
        ++script.size;
    }
    if (!expected.empty()) {
        error = std::to_string(line) + ": expected " + expected;
        script = EventScript();
        return false;
    }
    return true;
}

} // namespace

std::vector<ScriptEvent> EventScript::Events() const {
    std::vector<ScriptEvent> events;
    events.reserve(size);
    EventReader reader(*this);
    for (ScriptEvent e; reader.Next(e);) {
        events.push_back(e);
    }
    return events;
}

EventReader::EventReader(const EventScript& script)
    : text_(script.text), at_(FirstLine(script.text)) {}

bool EventReader::Next(ScriptEvent& event) {
    std::optional<std::uint32_t> seed;
    std::string expected;
    return NextEvent(text_, at_, line_, first_, seed, event, expected);
}

bool ParseEvents(std::string_view text, EventScript& script, std::string& error) {
    if (!CheckEvents(text, script, error)) {
        return false;
    }
    script.text = std::string(text);
    return true;
}

bool LoadEvents(const std::string& path, EventScript& script, std::string& error) {
    // Without waiting: a FIFO with no writer must not hold the start up before it is refused.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_BINARY);
    if (fd < 0) {
        error = path + ": cannot open the events file";
        return false;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        bool folder = S_ISDIR(info.st_mode);
        close(fd);
        error = path + (folder ? ": is a folder, not an events file"
                               : ": is not a regular file (a device, FIFO or socket)");
        return false;
    }
    if (static_cast<std::uint64_t>(info.st_size) > kMaxScriptBytes) {
        close(fd);
        error = path + ": the events file is larger than 64 MiB";
        return false;
    }
    // The size is bounded while reading too: the file may grow meanwhile. A byte more than its
    // size sees the end without growing (and copying) the buffer.
    std::string bytes(static_cast<std::size_t>(info.st_size) + 1, '\0');
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (bytes.size() > kMaxScriptBytes) {
                break;
            }
            bytes.resize(std::min<std::size_t>(bytes.size() + 65536, kMaxScriptBytes + 1));
        }
        auto n = read(fd, &bytes[got], static_cast<unsigned>(bytes.size() - got));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            close(fd);
            error = path + ": cannot read the events file";
            return false;
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    close(fd);
    if (got > kMaxScriptBytes) {
        error = path + ": the events file is larger than 64 MiB";
        return false;
    }
    bytes.resize(got);
    if (!CheckEvents(bytes, script, error)) {
        error = path + ":" + error;
        return false;
    }
    script.text = std::move(bytes); // checked whole; read again as it plays
    return true;
}

std::string_view NameOfKey(char key) {
    for (const NamedKey& named : kNamedKeys) {
        if (named.key == key) {
            return named.name;
        }
    }
    return {};
}

std::span<const EventForm> EventForms() {
    return kForms;
}

const EventForm& FormOf(ScriptEvent::Kind kind) {
    for (const EventForm& form : kForms) {
        if (form.kind == kind) {
            return form;
        }
    }
    return kForms[0]; // every kind has its row; see the table
}

std::string EventSyntax() {
    std::string out;
    for (const EventForm& form : kForms) {
        out += (out.empty() ? "" : " | ") + std::string(form.words) + OperandSyntax(form.operand);
    }
    return out;
}

std::string FormatEvent(const ScriptEvent& e) {
    const EventForm& form = FormOf(e.kind);
    return std::string(form.words) + OperandText(form.operand, e);
}

std::string EventTraceLine(const ScriptEvent& e) {
    const EventForm& form = FormOf(e.kind);
    std::string line = "{\"event\":\"" + std::string(FirstWord(form.words)) + "\"";
    std::string_view action = Action(form.words);
    if (!action.empty()) {
        line += ",\"action\":\"" + std::string(action) + "\"";
    }
    switch (form.operand) {
    case Operand::ClientPoint:
    case Operand::ScreenPoint:
        line += ",\"x\":" + std::to_string(e.x) + ",\"y\":" + std::to_string(e.y);
        break;
    case Operand::Key:
        line += ",\"key\":\"" + KeyName(e) + "\"";
        break;
    case Operand::Number:
    case Operand::Milliseconds:
        line += ",\"" + std::string(form.traceName) + "\":" + std::to_string(e.value);
        break;
    case Operand::None:
        break;
    }
    return line + "}";
}

} // namespace vantrel
