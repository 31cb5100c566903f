// backing.h: a window's own pixels, between the window records (win_state.h) and the memory
// they live in: a large backing is a block of whole pages of its own, so that while the window
// is drawn straight onto the screen the pages holding none of its covered parts go back to the
// system (the screen holds those pixels then), and come back, zeroed, when first written again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "gdi/gdi_internal.h"

namespace vantrel::win {

// Blocks of at least this many bytes get pages of their own; smaller ones come from the heap.
inline constexpr std::size_t kPagedBackingBytes = 64 * 1024;

void* AllocateBackingBytes(std::size_t bytes);
void FreeBackingBytes(void* block, std::size_t bytes);

template <typename T> struct BackingAllocator {
    using value_type = T;
    BackingAllocator() = default;
    template <typename U> BackingAllocator(const BackingAllocator<U>&) {}
    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) {
            throw std::bad_alloc();
        }
        return static_cast<T*>(AllocateBackingBytes(n * sizeof(T)));
    }
    void deallocate(T* block, std::size_t n) { FreeBackingBytes(block, n * sizeof(T)); }
    template <typename U> bool operator==(const BackingAllocator<U>&) const { return true; }
    template <typename U> bool operator!=(const BackingAllocator<U>&) const { return false; }
};

using Backing = std::vector<std::uint32_t, BackingAllocator<std::uint32_t>>;

// Gives back the pages of `pixels` (`width` pixels a row) whose rows meet none of `kept`
// (rectangles of it): what they held must not be read again before it is written. Nothing for
// a backing that came from the heap.
void GiveBackAllBut(Backing& pixels, int width, const gdi::AsideParts& kept);

} // namespace vantrel::win
