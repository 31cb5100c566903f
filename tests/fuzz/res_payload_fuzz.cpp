// res_payload_fuzz.cpp: fuzz target: arbitrary bytes as one resource of the program (the tile
// strip, the icon's group or image, the menu, the menu bar description, the About box's
// template, a string block or the accelerators) inside the program's otherwise well-formed
// resource file. The resource calls read it, then the real program plays a short scripted
// session over it (a move, the menu bar and its popup, the About box twice, a reset, leaving),
// with the game's invariants checked throughout.
#include "fuzz_bytes.h"
#include "res_builder.h"
#include "res_probe.h"

#include "game_watch.h"
#include "host_events.h"
#include "res/res_image.h"
#include "resources/resource_ids.h"

#include <vantrel/resources.h>

#include <deque>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vantrel::embedded {
extern const unsigned char kProgramResources[];
extern const std::size_t kProgramResourcesSize;
} // namespace vantrel::embedded

namespace {

using vantrel::HostEvent;
using Kind = vantrel::HostEvent::Kind;

struct Target {
    WORD type;
    WORD name; // 0: the first entry of the type
};
constexpr Target kTargets[] = {
    {2, TILE_STRIP_RESOURCE},
    {14, ICON_RESOURCE}, // the icon's group
    {3, 0},              // the icon's first image
    {4, MENU_BAR_RESOURCE},
    {10, MENU_BAR_RESOURCE}, // the menu bar description
    {5, ABOUT_DIALOG},
    {6, 0}, // the first string block (title and class name)
    {9, ACCELERATOR_TABLE},
};

const std::vector<vantrel::res::ResEntry>& ProgramEntries() {
    static const std::vector<vantrel::res::ResEntry> entries = [] {
        std::vector<vantrel::res::ResEntry> out;
        std::string reason;
        std::span<const std::uint8_t> image(vantrel::embedded::kProgramResources,
                                            vantrel::embedded::kProgramResourcesSize);
        vantrel::fuzz::Require(vantrel::res::ParseResImage(image, out, reason),
                               "the program's resources do not read");
        return out;
    }();
    return entries;
}

restest::Id IdOf(const vantrel::res::ResId& id) {
    if (id.isOrdinal) {
        return restest::Id(id.ordinal);
    }
    return restest::Id(id.text.c_str());
}

// The program's resource file with the chosen entry's bytes replaced.
restest::Bytes Rebuild(const Target& target, const std::uint8_t* payload, std::size_t size) {
    restest::Bytes image = restest::EmptyImage();
    bool replaced = false;
    for (const vantrel::res::ResEntry& e : ProgramEntries()) {
        bool chosen = !replaced && e.type.isOrdinal && e.type.ordinal == target.type &&
                      (target.name == 0 || (e.name.isOrdinal && e.name.ordinal == target.name));
        restest::Bytes data = chosen ? restest::Bytes(payload, payload + size)
                                     : restest::Bytes(e.data.begin(), e.data.end());
        replaced = replaced || chosen;
        restest::AddEntry(image, IdOf(e.type), IdOf(e.name), data, e.language);
    }
    vantrel::fuzz::Require(replaced, "the program has no such resource");
    return image;
}

using hostevents::Pen;

void Tap(std::deque<HostEvent>& out, int x, int y) {
    out.push_back(Pen(Kind::PenDown, x, y));
    out.push_back(Pen(Kind::PenUp, x, y));
}

void CtrlKey(std::deque<HostEvent>& out, unsigned key) {
    HostEvent e;
    e.kind = Kind::KeyDown;
    e.virtualKey = key;
    e.control = true;
    out.push_back(e);
    e.kind = Kind::KeyUp;
    out.push_back(e);
}

// A session that reaches every resource: a drag on the board, the About box by its accelerator
// (left by the Done button, then by Return), the menu bar's buttons and every popup row, a
// reset; the end of input closes the program.
std::deque<HostEvent> Script() {
    std::deque<HostEvent> s;
    const int top = vantrel::watch::kClientTop;
    s.push_back(Pen(Kind::PenDown, 15, top + 15));
    s.push_back(Pen(Kind::PenMove, 45, top + 15));
    s.push_back(Pen(Kind::PenUp, 45, top + 15));
    CtrlKey(s, 'A');
    Tap(s, 218, 13);
    CtrlKey(s, 'A');
    HostEvent ret;
    ret.kind = Kind::KeyDown;
    ret.virtualKey = 0x0D;
    s.push_back(ret);
    Tap(s, 218, 13);
    for (int x : {20, 100, 180}) {
        Tap(s, x, 309); // opens a drop-down
        Tap(s, x, 309); // and closes it
    }
    for (int y = 294; y > 150; y -= 22) {
        Tap(s, 20, 309);
        s.push_back(Pen(Kind::PenDown, 30, y));
        s.push_back(Pen(Kind::PenMove, 30, y - 11));
        s.push_back(Pen(Kind::PenUp, 30, y));
        Tap(s, 218, 13); // leaves the About box should the row have opened it
    }
    HostEvent reset;
    reset.kind = Kind::PostToMain;
    reset.message = WM_COMMAND;
    reset.wParam = CMD_RESET;
    s.push_back(reset);
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const Target& target = kTargets[data[0] % (sizeof kTargets / sizeof kTargets[0])];
    restest::Bytes image = Rebuild(target, data + 1, size - 1);
    std::string error;
    HINSTANCE module = vantrel::RegisterModule(image.data(), image.size(), error);
    vantrel::fuzz::Require(module != nullptr, "a well-formed resource file is refused");
    vantrel::fuzz::ProbeModule(module);

    auto events = std::make_shared<std::deque<HostEvent>>(Script());
    vantrel::HostFeed feed = [events](HostEvent& e) {
        if (events->empty()) {
            return false;
        }
        e = events->front();
        events->pop_front();
        return true;
    };
    vantrel::watch::RunWatchedGame(
        feed, 1, [](const std::string& why) { vantrel::fuzz::Broken(why); }, module);
    vantrel::UnregisterModule(module);
    return 0;
}
