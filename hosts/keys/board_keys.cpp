// board_keys.cpp: the focus cell and the board's keys as pen events. Calls nothing.
#include "hosts/keys/board_keys.h"

namespace vantrel {
namespace {

// The pen at the centre of a cell.
void Pen(StandIns& standIns, HostEvent::Kind kind, int column, int row) {
    standIns.Add(kind, kBoardLeft + column * kBoardCellPixels + kBoardCellPixels / 2,
                 kBoardTop + row * kBoardCellPixels + kBoardCellPixels / 2);
}

// The step an arrow takes; false for any other key.
bool StepOf(unsigned key, int& dx, int& dy) {
    dx = key == VK_LEFT ? -1 : (key == VK_RIGHT ? 1 : 0);
    dy = key == VK_UP ? -1 : (key == VK_DOWN ? 1 : 0);
    return dx != 0 || dy != 0;
}

bool IsBoardKey(unsigned key) {
    int dx = 0;
    int dy = 0;
    return key == VK_RETURN || key == VK_SPACE || StepOf(key, dx, dy);
}

} // namespace

RingCell CellOf(const FocusRing& ring) {
    const int left = kBoardLeft + ring.column * kBoardCellPixels;
    const int top = kBoardTop + ring.row * kBoardCellPixels;
    return RingCell{left, top, left + kBoardCellPixels, top + kBoardCellPixels};
}

bool BoardKeys::Take(const HostEvent& key, const KeyScene& scene, StandIns& standIns) {
    const unsigned code = key.virtualKey;
    // The ring shows only while the board takes the keys: not over the menu or a box, nor after
    // the key that opens the menu or gives a command (which may open the About box).
    if (key.kind == HostEvent::Kind::KeyDown &&
        (scene.dialogUp || scene.menuOpen || code == VK_F10 || key.control)) {
        ring_.shown = false;
    }
    if (code >= held_.size() || !IsBoardKey(code)) {
        return false;
    }
    if (key.kind == HostEvent::Kind::KeyUp) {
        const bool ours = held_.test(code);
        held_.reset(code);
        return ours;
    }
    if (key.kind != HostEvent::Kind::KeyDown || scene.dialogUp || scene.menuOpen || key.control ||
        key.alt) {
        return false;
    }
    const bool repeat = held_.test(code);
    held_.set(code);
    if (!penHeld_) {
        Act(key, repeat, standIns);
    }
    return true;
}

void BoardKeys::Act(const HostEvent& key, bool repeat, StandIns& standIns) {
    using Kind = HostEvent::Kind;
    ring_.shown = true;
    int dx = 0;
    int dy = 0;
    if (!StepOf(key.virtualKey, dx, dy)) {
        if (!repeat) {
            Pen(standIns, Kind::PenDown, ring_.column, ring_.row);
            Pen(standIns, Kind::PenUp, ring_.column, ring_.row);
        }
        return;
    }
    const int column = ring_.column + dx;
    const int row = ring_.row + dy;
    if (column < 0 || column >= kBoardColumns || row < 0 || row >= kBoardRows) {
        return; // the edge: the focus stays
    }
    if (!key.shift) {
        ring_.column = column;
        ring_.row = row;
        return;
    }
    // The focus stays on the cell dragged from, so another direction can be tried from it.
    if (!repeat) {
        Pen(standIns, Kind::PenDown, ring_.column, ring_.row);
        Pen(standIns, Kind::PenMove, column, row);
        Pen(standIns, Kind::PenUp, column, row);
    }
    return;
}

void BoardKeys::Pointer(const HostEvent& pen) {
    switch (pen.kind) {
    case HostEvent::Kind::PenDown: {
        penHeld_ = true;
        ring_.shown = false;
        const int x = pen.x - kBoardLeft;
        const int y = pen.y - kBoardTop;
        if (x >= 0 && y >= 0 && x < kBoardColumns * kBoardCellPixels &&
            y < kBoardRows * kBoardCellPixels) {
            ring_.column = x / kBoardCellPixels;
            ring_.row = y / kBoardCellPixels;
        }
        return;
    }
    case HostEvent::Kind::PenMove:
        ring_.shown = false;
        return;
    case HostEvent::Kind::PenUp:
        penHeld_ = false;
        ring_.shown = false;
        return;
    default:
        return;
    }
}

} // namespace vantrel
