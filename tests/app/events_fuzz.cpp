// events_fuzz.cpp: libFuzzer entry for the events file parser (built with -DVANTREL_FUZZ=ON and
// clang). Any bytes must parse whole or be refused with "LINE: expected ...", never crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/events.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vantrel::EventScript script;
    std::string error;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (vantrel::ParseEvents(text, script, error)) {
        // Every event read writes back as a line that reads as itself.
        for (const vantrel::ScriptEvent& e : script.Events()) {
            vantrel::EventScript again;
            if (!vantrel::ParseEvents(vantrel::FormatEvent(e), again, error) || again.size != 1 ||
                vantrel::FormatEvent(again.Events()[0]) != vantrel::FormatEvent(e)) {
                std::abort();
            }
        }
    } else if (script.size != 0 || error.find(": expected ") == std::string::npos) {
        std::abort();
    }
    return 0;
}
