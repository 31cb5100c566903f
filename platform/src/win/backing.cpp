// backing.cpp: the memory of windows' own pixels (backing.h): whole pages from the system for a
// large backing, given back in part while the window is in place on the screen. Calls mmap and
// madvise on Linux; elsewhere the heap, and nothing is given back.
#include "win/backing.h"

#include <algorithm>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace vantrel::win {
namespace {

#if defined(__linux__)
std::size_t PageBytes() {
    static const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return page;
}

std::size_t Paged(std::size_t bytes) {
    return (bytes + PageBytes() - 1) / PageBytes() * PageBytes();
}
#endif

} // namespace

void* AllocateBackingBytes(std::size_t bytes) {
#if defined(__linux__)
    if (bytes >= kPagedBackingBytes) {
        void* block =
            mmap(nullptr, Paged(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED) {
            throw std::bad_alloc();
        }
        return block;
    }
#endif
    return ::operator new(bytes);
}

void FreeBackingBytes(void* block, std::size_t bytes) {
#if defined(__linux__)
    if (bytes >= kPagedBackingBytes) {
        munmap(block, Paged(bytes));
        return;
    }
#endif
    ::operator delete(block);
}

void GiveBackAllBut(Backing& pixels, int width, const gdi::AsideParts& kept) {
#if defined(__linux__)
    const std::size_t bytes = pixels.size() * sizeof(std::uint32_t);
    if (bytes < kPagedBackingBytes || width <= 0) {
        return;
    }
    const std::size_t page = PageBytes();
    const std::size_t rowBytes = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
    auto* base = reinterpret_cast<std::uint8_t*>(pixels.data());
    // Runs of pages none of whose rows a kept part meets, each given back in one call.
    std::size_t runStart = 0;
    std::size_t runEnd = 0;
    auto flush = [&] {
        if (runEnd > runStart) {
            madvise(base + runStart, runEnd - runStart, MADV_DONTNEED);
        }
        runStart = runEnd = 0;
    };
    // The block's last page is all its own too (AllocateBackingBytes rounds it up).
    for (std::size_t at = 0; at < Paged(bytes); at += page) {
        const LONG firstRow = static_cast<LONG>(at / rowBytes);
        const LONG lastRow = static_cast<LONG>((at + page - 1) / rowBytes);
        bool needed = false;
        for (std::size_t i = 0; i < kept.count && !needed; ++i) {
            needed = kept.parts[i].top <= lastRow && kept.parts[i].bottom > firstRow &&
                     kept.parts[i].left < kept.parts[i].right;
        }
        if (needed) {
            flush();
        } else if (runEnd == at && runEnd > runStart) {
            runEnd = at + page;
        } else {
            flush();
            runStart = at;
            runEnd = at + page;
        }
    }
    flush();
#else
    (void)pixels;
    (void)width;
    (void)kept;
#endif
}

} // namespace vantrel::win
