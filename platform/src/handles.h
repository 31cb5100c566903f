// handles.h: the one scheme by which the platform hands out handles (windows, drawing objects,
// resources) and checks those it is given. A handle is a token, never a pointer: its bits carry
// a kind, a slot and a generation, so a null, stale, forged or wrong-kind handle is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace vantrel {

enum class HandleKind : std::uint32_t {
    None = 0,
    Window = 1,
    Dc = 2,
    Bitmap = 3,
    Pen = 4,
    Brush = 5,
    Font = 6,
    Instance = 7,
    Resource = 8,
    Icon = 9,
    Accel = 10,
    Menu = 11,
};

// Layout (32 bits, so handles fit a 32-bit pointer too): kind 4 | slot 12 | generation 14 | two
// zero bits. The low bits stay clear, so a call that tolerates a flag in bit 0
// (SetForegroundWindow) can mask it off; Find refuses it.
inline constexpr std::uintptr_t kHandleKindShift = 28;
inline constexpr std::uintptr_t kHandleSlotShift = 16;
inline constexpr std::uintptr_t kHandleSlotMask = 0xFFFull << kHandleSlotShift;
inline constexpr std::uintptr_t kHandleGenerationShift = 2;
inline constexpr std::uintptr_t kHandleGenerationMask = 0x3FFFull << kHandleGenerationShift;

inline std::uintptr_t EncodeHandle(HandleKind kind, std::uint32_t slot, std::uint32_t generation) {
    return (static_cast<std::uintptr_t>(kind) << kHandleKindShift) |
           (static_cast<std::uintptr_t>(slot) << kHandleSlotShift) |
           ((static_cast<std::uintptr_t>(generation) << kHandleGenerationShift) &
            kHandleGenerationMask);
}

// The kind a handle value claims to be; only a table's Find says whether it is live.
inline HandleKind HandleKindOf(std::uintptr_t handle) {
    return static_cast<HandleKind>(handle >> kHandleKindShift);
}

// A table of live objects of one kind. A freed slot waits in a queue behind kQuarantine others
// before it is reused, with a new generation, so a handle to a freed object does not reach a
// successor until its slot has been reused 16384 times.
template <typename T> class HandleTable {
  public:
    explicit HandleTable(HandleKind kind) : kind_(kind) {}

    // Stores the object and returns its handle value; 0 when the table is full.
    std::uintptr_t Add(std::unique_ptr<T> object) {
        std::uint32_t slot = 0;
        if (free_.size() > kQuarantine) {
            slot = free_.front();
            free_.pop_front();
        } else {
            if (slots_.size() >= kMaxSlots) {
                return 0;
            }
            slots_.emplace_back();
            slot = static_cast<std::uint32_t>(slots_.size() - 1);
        }
        Slot& s = slots_[slot];
        s.object = std::move(object);
        ++live_;
        return EncodeHandle(kind_, slot + 1, s.generation);
    }

    // The object the handle names, or null for any handle that is not a live one of this table.
    T* Find(std::uintptr_t handle) const {
        if ((handle >> kHandleKindShift) != static_cast<std::uintptr_t>(kind_) ||
            (handle & 3) != 0) {
            return nullptr;
        }
        std::uint32_t slot =
            static_cast<std::uint32_t>((handle & kHandleSlotMask) >> kHandleSlotShift);
        std::uint32_t generation =
            static_cast<std::uint32_t>((handle & kHandleGenerationMask) >> kHandleGenerationShift);
        if (slot == 0 || slot > slots_.size()) {
            return nullptr;
        }
        const Slot& s = slots_[slot - 1];
        if (!s.object || s.generation != generation) {
            return nullptr;
        }
        return s.object.get();
    }

    // Frees the object; false when the handle names none.
    bool Remove(std::uintptr_t handle) {
        if (Find(handle) == nullptr) {
            return false;
        }
        std::uint32_t slot =
            static_cast<std::uint32_t>((handle & kHandleSlotMask) >> kHandleSlotShift) - 1;
        Slot& s = slots_[slot];
        s.object.reset();
        s.generation = (s.generation + 1) & 0x3FFF;
        free_.push_back(slot);
        --live_;
        return true;
    }

    std::size_t Live() const { return live_; }

    template <typename F> void ForEach(F&& f) const {
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i].object) {
                f(EncodeHandle(kind_, static_cast<std::uint32_t>(i + 1), slots_[i].generation),
                  *slots_[i].object);
            }
        }
    }

  private:
    static constexpr std::size_t kMaxSlots = 0xFFF;
    static constexpr std::size_t kQuarantine = 64;
    struct Slot {
        std::unique_ptr<T> object;
        std::uint32_t generation = 1;
    };
    HandleKind kind_;
    std::vector<Slot> slots_;
    std::deque<std::uint32_t> free_;
    std::size_t live_ = 0;
};

template <typename H> inline std::uintptr_t HandleValue(H h) {
    return reinterpret_cast<std::uintptr_t>(h);
}
template <typename H> inline H MakeHandle(std::uintptr_t value) {
    return reinterpret_cast<H>(value);
}

} // namespace vantrel
