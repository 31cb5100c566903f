// events.cpp: parsing and writing of the runner's events file. Every number is range-checked
// and every line read whole, so a bad script is refused before a single event is played.
#include "app/events.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>

namespace vantrel {
namespace {

constexpr std::size_t kMaxScriptBytes = 64u << 20;

std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        if (i > start) {
            words.push_back(line.substr(start, i - start));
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

bool ReadPoint(const std::vector<std::string_view>& words, std::size_t first, int maxX, int maxY,
               ScriptEvent& event) {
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

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'a' && a[i] <= 'z' ? static_cast<char>(a[i] - 32) : a[i];
        char y = b[i] >= 'a' && b[i] <= 'z' ? static_cast<char>(b[i] - 32) : b[i];
        if (x != y) {
            return false;
        }
    }
    return true;
}

// `CTRL+<key>` or a plain key: a letter, RETURN or ESCAPE, either case.
bool ReadKey(std::string_view word, ScriptEvent& event) {
    event.control = false;
    if (word.size() > 5 && EqualsIgnoringCase(word.substr(0, 5), "CTRL+")) {
        event.control = true;
        word.remove_prefix(5);
    }
    if (EqualsIgnoringCase(word, "RETURN") || EqualsIgnoringCase(word, "ESCAPE")) {
        event.key = EqualsIgnoringCase(word, "RETURN") ? kReturnKey : kEscapeKey;
        return true;
    }
    if (word.size() != 1) {
        return false;
    }
    char c = word[0];
    if (c >= 'a' && c <= 'z') {
        c = static_cast<char>(c - 32);
    }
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

// One line already split into words (at least one). The empty string on success, else what was
// expected.
std::string ParseLine(const std::vector<std::string_view>& words, bool firstEvent,
                      EventScript& script, ScriptEvent& event, bool& isEvent) {
    const int maxScreenX = kScreenPixelsWide - 1;
    const int maxScreenY = kScreenPixelsHigh - 1;
    const std::string clientPoint = "X and Y from 0 to " + std::to_string(kMaxClientCoordinate);
    const std::string screenPoint = "X from 0 to " + std::to_string(maxScreenX) +
                                    " and Y from 0 to " + std::to_string(maxScreenY);
    std::string_view word = words[0];
    isEvent = true;
    if (word == "seed") {
        isEvent = false;
        std::uint64_t seed = 0;
        if (!firstEvent) {
            return "'seed N' only as the first line";
        }
        if (words.size() != 2 || !ReadNumber(words[1], 0, 0xFFFFFFFFu, seed)) {
            return "'seed N' with N from 0 to 4294967295";
        }
        script.seed = static_cast<std::uint32_t>(seed);
        return "";
    }
    if (word == "down" || word == "move") {
        event.kind = word == "down" ? ScriptEvent::Kind::Down : ScriptEvent::Kind::Move;
        if (!ReadPoint(words, 1, kMaxClientCoordinate, kMaxClientCoordinate, event)) {
            return "'" + std::string(word) + " X Y' with " + clientPoint;
        }
        return "";
    }
    if (word == "up") {
        event.kind = ScriptEvent::Kind::Up;
        return words.size() == 1 ? "" : "'up' with nothing after it";
    }
    if (word == "pen") {
        std::string_view action = words.size() > 1 ? words[1] : std::string_view();
        if (action == "down") {
            event.kind = ScriptEvent::Kind::PenDown;
        } else if (action == "move") {
            event.kind = ScriptEvent::Kind::PenMove;
        } else if (action == "up") {
            event.kind = ScriptEvent::Kind::PenUp;
        } else {
            return "'pen down|move|up X Y'";
        }
        if (!ReadPoint(words, 2, maxScreenX, maxScreenY, event)) {
            return "'pen " + std::string(action) + " X Y' with " + screenPoint;
        }
        return "";
    }
    if (word == "key") {
        event.kind = ScriptEvent::Kind::Key;
        if (words.size() != 2 || !ReadKey(words[1], event)) {
            return "'key CTRL+<key>' or 'key <key>' with a letter, RETURN or ESCAPE";
        }
        return "";
    }
    if (word == "command") {
        event.kind = ScriptEvent::Kind::Command;
        std::uint64_t id = 0;
        if (words.size() != 2 || !ReadNumber(words[1], 0, 0xFFFFFFFFu, id)) {
            return "'command N' with N from 0 to 4294967295";
        }
        event.value = static_cast<std::uint32_t>(id);
        return "";
    }
    if (word == "close") {
        event.kind = ScriptEvent::Kind::Close;
        return words.size() == 1 ? "" : "'close' with nothing after it";
    }
    if (word == "wait-front") {
        event.kind = ScriptEvent::Kind::WaitFront;
        std::uint64_t ms = 0;
        if (words.size() != 2 || !ReadNumber(words[1], 0, kMaxWaitMs, ms)) {
            return "'wait-front MS' with MS from 0 to " + std::to_string(kMaxWaitMs);
        }
        event.value = static_cast<std::uint32_t>(ms);
        return "";
    }
    return "an event (down, move, up, pen, key, command, close, wait-front or a first seed), "
           "got " +
           Quoted(word);
}

std::string PointJson(const ScriptEvent& e) {
    return ",\"x\":" + std::to_string(e.x) + ",\"y\":" + std::to_string(e.y);
}

std::string KeyName(const ScriptEvent& e) {
    std::string name = e.key == kReturnKey   ? "RETURN"
                       : e.key == kEscapeKey ? "ESCAPE"
                                             : std::string(1, e.key);
    return std::string(e.control ? "CTRL+" : "") + name;
}

} // namespace

bool ParseEvents(std::string_view text, EventScript& script, std::string& error) {
    script = EventScript();
    bool firstEvent = true;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        std::size_t hash = line.find('#');
        if (hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        std::vector<std::string_view> words = SplitWords(line);
        if (words.empty()) {
            continue;
        }
        ScriptEvent event;
        event.line = lineNumber;
        bool isEvent = false;
        std::string expected = ParseLine(words, firstEvent, script, event, isEvent);
        if (!expected.empty()) {
            error = std::to_string(lineNumber) + ": expected " + expected;
            script = EventScript();
            return false;
        }
        firstEvent = false;
        if (isEvent) {
            script.events.push_back(event);
        }
    }
    return true;
}

bool LoadEvents(const std::string& path, EventScript& script, std::string& error) {
    // Without waiting: a FIFO with no writer must not hold the start up before it is refused.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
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
    // The size is bounded while reading too: the file may grow meanwhile.
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (bytes.size() > kMaxScriptBytes) {
                break;
            }
            bytes.resize(std::min<std::size_t>(bytes.size() + 65536, kMaxScriptBytes + 1));
        }
        ssize_t n = read(fd, &bytes[got], bytes.size() - got);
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
    if (!ParseEvents(bytes, script, error)) {
        error = path + ":" + error;
        return false;
    }
    return true;
}

std::string FormatEvent(const ScriptEvent& e) {
    std::string xy = " " + std::to_string(e.x) + " " + std::to_string(e.y);
    switch (e.kind) {
    case ScriptEvent::Kind::Down:
        return "down" + xy;
    case ScriptEvent::Kind::Move:
        return "move" + xy;
    case ScriptEvent::Kind::Up:
        return "up";
    case ScriptEvent::Kind::PenDown:
        return "pen down" + xy;
    case ScriptEvent::Kind::PenMove:
        return "pen move" + xy;
    case ScriptEvent::Kind::PenUp:
        return "pen up" + xy;
    case ScriptEvent::Kind::Key:
        return "key " + KeyName(e);
    case ScriptEvent::Kind::Command:
        return "command " + std::to_string(e.value);
    case ScriptEvent::Kind::Close:
        return "close";
    case ScriptEvent::Kind::WaitFront:
        return "wait-front " + std::to_string(e.value);
    }
    return "close";
}

std::string EventTraceLine(const ScriptEvent& e) {
    switch (e.kind) {
    case ScriptEvent::Kind::Down:
        return "{\"event\":\"down\"" + PointJson(e) + "}";
    case ScriptEvent::Kind::Move:
        return "{\"event\":\"move\"" + PointJson(e) + "}";
    case ScriptEvent::Kind::Up:
        return "{\"event\":\"up\"}";
    case ScriptEvent::Kind::PenDown:
        return "{\"event\":\"pen\",\"action\":\"down\"" + PointJson(e) + "}";
    case ScriptEvent::Kind::PenMove:
        return "{\"event\":\"pen\",\"action\":\"move\"" + PointJson(e) + "}";
    case ScriptEvent::Kind::PenUp:
        return "{\"event\":\"pen\",\"action\":\"up\"" + PointJson(e) + "}";
    case ScriptEvent::Kind::Key:
        return "{\"event\":\"key\",\"key\":\"" + KeyName(e) + "\"}";
    case ScriptEvent::Kind::Command:
        return "{\"event\":\"command\",\"id\":" + std::to_string(e.value) + "}";
    case ScriptEvent::Kind::Close:
        return "{\"event\":\"close\"}";
    case ScriptEvent::Kind::WaitFront:
        return "{\"event\":\"wait-front\",\"ms\":" + std::to_string(e.value) + "}";
    }
    return "{}";
}

} // namespace vantrel
