// session_fuzz.cpp: fuzz target: the input becomes a stream of pen, key, command and paint
// events for a headless AppMain; the watched game checks the invariants between moves after
// every message, the frame state at every frame, and that live drawing objects stay level.
#include "fuzz_bytes.h"

#include "game_watch.h"
#include "host_events.h"
#include "resources/resource_ids.h"

#include <vantrel/host.h>

#include <deque>

namespace {

using vantrel::HostEvent;
using Kind = vantrel::HostEvent::Kind;

constexpr std::size_t kMaxEvents = 600;
constexpr int kCell = 30;

using hostevents::Key;
using hostevents::Pen;

HostEvent ToMain(std::uint32_t message, std::uintptr_t wParam) {
    HostEvent e;
    e.kind = Kind::PostToMain;
    e.message = message;
    e.wParam = wParam;
    return e;
}

// The screen position of a cell's middle.
void CellCentre(int cell, int& x, int& y) {
    x = (cell % 8) * kCell + kCell / 2;
    y = (cell / 8) * kCell + kCell / 2 + vantrel::watch::kClientTop;
}

void AddEvents(vantrel::fuzz::Bytes& in, std::deque<HostEvent>& out) {
    static const std::uint32_t kCommands[] = {CMD_TOOLS, CMD_ABOUT, CMD_EXIT,
                                              CMD_RESET, IDOK,      IDCANCEL};
    int x = 0;
    int y = 0;
    switch (in.Below(12)) {
    case 0: // a tap on a cell
        CellCentre(in.Below(64), x, y);
        out.push_back(Pen(Kind::PenDown, x, y));
        out.push_back(Pen(Kind::PenUp, x, y));
        break;
    case 1: { // a drag from a cell toward a neighbour, across the shared edge
        int cell = in.Below(64);
        static const int kDx[] = {1, -1, 0, 0};
        static const int kDy[] = {0, 0, 1, -1};
        int d = in.Below(4);
        CellCentre(cell, x, y);
        out.push_back(Pen(Kind::PenDown, x, y));
        out.push_back(Pen(Kind::PenMove, x + kDx[d] * 10, y + kDy[d] * 10));
        out.push_back(Pen(Kind::PenMove, x + kDx[d] * kCell, y + kDy[d] * kCell));
        out.push_back(Pen(Kind::PenUp, x + kDx[d] * kCell, y + kDy[d] * kCell));
        break;
    }
    case 2:
    case 3:
    case 4: { // a raw pen event anywhere on the screen, or just off it
        static const Kind kKinds[] = {Kind::PenDown, Kind::PenMove, Kind::PenUp};
        Kind kind = kKinds[in.Below(3)];
        x = static_cast<int>(in.Word() % 260) - 10;
        y = static_cast<int>(in.Word() % 342) - 10;
        out.push_back(Pen(kind, x, y));
        break;
    }
    case 5: { // a letter, with or without Ctrl
        unsigned key = 'A' + static_cast<unsigned>(in.Below(26));
        bool control = (in.Byte() & 1) != 0;
        out.push_back(Key(Kind::KeyDown, key, control));
        out.push_back(Key(Kind::KeyUp, key, control));
        break;
    }
    case 6: { // any other key
        unsigned key = in.Byte();
        out.push_back(Key(Kind::KeyDown, key, false));
        out.push_back(Key(Kind::KeyUp, key, false));
        break;
    }
    case 7: { // a command to the main window
        int pick = in.Below(8);
        std::uint32_t command = pick < 6 ? kCommands[pick] : in.Dword();
        out.push_back(ToMain(pick == 7 ? WM_SYSCOMMAND : WM_COMMAND, command));
        break;
    }
    case 8: // a paint of the whole window, or a settings change
        out.push_back(ToMain((in.Byte() & 1) != 0 ? WM_PAINT : WM_SETTINGCHANGE, 0));
        break;
    case 9: // a tap on the menu bar and then somewhere above it (the popup)
        x = in.Below(240);
        out.push_back(Pen(Kind::PenDown, x, 310));
        out.push_back(Pen(Kind::PenUp, x, 310));
        y = 296 - 1 - in.Below(120);
        out.push_back(Pen(Kind::PenDown, x, y));
        out.push_back(Pen(Kind::PenUp, x, y));
        break;
    case 10: // the Done button of a full-screen dialog
        out.push_back(Pen(Kind::PenDown, 218, 13));
        out.push_back(Pen(Kind::PenUp, 218, 13));
        break;
    default: {
        HostEvent e;
        e.kind = (in.Byte() & 1) != 0 ? Kind::Close : Kind::BringToFront;
        out.push_back(e);
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vantrel::fuzz::Bytes in(data, size);
    std::uint32_t seed = in.Dword();
    auto events = std::make_shared<std::deque<HostEvent>>();
    while (!in.Empty() && events->size() < kMaxEvents) {
        AddEvents(in, *events);
    }
    vantrel::HostFeed feed = [events](HostEvent& e) {
        if (events->empty()) {
            return false;
        }
        e = events->front();
        events->pop_front();
        return true;
    };
    vantrel::watch::RunWatchedGame(feed, seed,
                                   [](const std::string& why) { vantrel::fuzz::Broken(why); });
    return 0;
}
