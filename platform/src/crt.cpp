// crt.cpp: the runtime's rand, srand and GetTickCount, the same on every host. The generator is
// the classic C-runtime one, so a seed gives the same game here as on the handheld.
#include <windows.h>

#include <chrono>
#include <cstdlib>

#include "vantrel/crt.h"

namespace {
std::uint32_t state = 1;
vantrel::RandomSource source = nullptr;
bool seedForced = false;
std::uint32_t forcedSeed = 0;
} // namespace

namespace vantrel {
void SetRandomSource(RandomSource s) {
    source = s;
}
void ForceSeed(std::uint32_t seed) {
    seedForced = true;
    forcedSeed = seed;
}
void ClearForcedSeed() {
    seedForced = false;
}
std::uint32_t RandomState() {
    return state;
}
} // namespace vantrel

// glibc declares these noexcept; other C libraries (the web build's musl) do not.
#if defined(__GLIBC__)
#define CRT_NOEXCEPT noexcept
#else
#define CRT_NOEXCEPT
#endif

// These replace the C library's own within the program, as the handheld's runtime would.
extern "C" int rand() CRT_NOEXCEPT {
    if (source != nullptr) {
        return source();
    }
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
}

extern "C" void srand(unsigned int seed) CRT_NOEXCEPT {
    state = seedForced ? forcedSeed : seed;
}

extern "C" DWORD GetTickCount(void) {
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<DWORD>(static_cast<std::uint64_t>(ms));
}
