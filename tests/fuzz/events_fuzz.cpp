// events_fuzz.cpp: fuzz target: the runner's events file reader on arbitrary text. A refused
// script leaves nothing behind and says why on one line; an accepted one holds only events in
// range, and written back line by line it reads the same again.
#include "fuzz_bytes.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "app/events.h"

#include <string>
#include <string_view>

namespace {

using vantrel::ScriptEvent;
using vantrel::fuzz::Require;

bool InRange(const ScriptEvent& e) {
    switch (e.kind) {
    case ScriptEvent::Kind::Down:
    case ScriptEvent::Kind::Move:
        return e.x >= 0 && e.y >= 0 && e.x <= vantrel::kMaxClientCoordinate &&
               e.y <= vantrel::kMaxClientCoordinate;
    case ScriptEvent::Kind::PenDown:
    case ScriptEvent::Kind::PenMove:
    case ScriptEvent::Kind::PenUp:
        return e.x >= 0 && e.y >= 0 && e.x < vantrel::kScreenWidth && e.y < vantrel::kScreenHeight;
    case ScriptEvent::Kind::Key:
        return (e.key >= 'A' && e.key <= 'Z') || !vantrel::NameOfKey(e.key).empty();
    case ScriptEvent::Kind::WaitFront:
        return e.value <= vantrel::kMaxWaitMs;
    default:
        return true;
    }
}

bool Same(const ScriptEvent& a, const ScriptEvent& b) {
    return a.kind == b.kind && a.x == b.x && a.y == b.y && a.key == b.key &&
           a.control == b.control && a.value == b.value;
}

// The same bytes as a file: the bounded reader takes exactly them and agrees with the parser.
void ThroughAFile(std::string_view text, bool parsed) {
    static const std::string path = [] {
        const char* dir = std::getenv("TMPDIR");
        return std::string(dir != nullptr && *dir != 0 ? dir : "/tmp") + "/vantrel-events-fuzz-" +
               std::to_string(getpid()) + ".txt";
    }();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        Require(static_cast<bool>(out), "cannot write the fuzz file");
    }
    vantrel::EventScript script;
    std::string error;
    bool loaded = vantrel::LoadEvents(path, script, error);
    std::remove(path.c_str());
    Require(loaded == parsed, "the file reader and the parser disagree");
    Require(loaded || error.rfind(path + ":", 0) == 0, "a file's reason without its name");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    vantrel::EventScript script;
    std::string error;
    bool parsed = vantrel::ParseEvents(text, script, error);
    ThroughAFile(text, parsed);
    if (!parsed) {
        Require(!error.empty(), "a refused script without a reason");
        Require(error.find('\n') == std::string::npos, "a reason of more than one line");
        Require(script.size == 0 && !script.seed.has_value(), "a refused script kept events");
        return 0;
    }
    std::string again;
    if (script.seed.has_value()) {
        again = "seed " + std::to_string(*script.seed) + "\n";
    }
    int previousLine = 0;
    for (const ScriptEvent& e : script.Events()) {
        Require(InRange(e), "an accepted event out of range");
        Require(e.line > previousLine, "events out of line order");
        previousLine = e.line;
        (void)vantrel::EventTraceLine(e);
        again += vantrel::FormatEvent(e) + "\n";
    }
    vantrel::EventScript reread;
    Require(vantrel::ParseEvents(again, reread, error), "a written script is refused");
    Require(reread.seed == script.seed, "the seed changed on the way back");
    Require(reread.size == script.size, "events lost on the way back");
    const std::vector<ScriptEvent> events = script.Events();
    const std::vector<ScriptEvent> rereadEvents = reread.Events();
    Require(events.size() == script.size, "the reader and the check disagree");
    for (std::size_t i = 0; i < events.size(); ++i) {
        Require(Same(rereadEvents[i], events[i]), "an event changed on the way back");
    }
    return 0;
}
