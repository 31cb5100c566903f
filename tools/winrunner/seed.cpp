// seed.cpp: the program's srand, which hands the forced seed to the C runtime's own. The
// generator itself stays the runtime's rand, the same classic one as the handheld's.
#include "tools/winrunner/seed.h"

#include <windows.h>

namespace winrunner {
namespace {
bool forced = false;
std::uint32_t forcedSeed = 0;

using Srand = void(__cdecl*)(unsigned int);
Srand RuntimeSrand() {
    static Srand real = reinterpret_cast<Srand>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"msvcrt.dll"), "srand")));
    return real;
}
} // namespace

bool RuntimeSeedFound() {
    return RuntimeSrand() != nullptr;
}

void ForceSeed(std::uint32_t seed) {
    forced = true;
    forcedSeed = seed;
}

} // namespace winrunner

// Defined here, so the game's calls come to this one and not to the runtime's; the runtime's
// own is found by name in the library that exports it.
extern "C" void __cdecl srand(unsigned int seed) {
    if (winrunner::RuntimeSeedFound()) {
        winrunner::RuntimeSrand()(winrunner::forced ? winrunner::forcedSeed : seed);
    }
}
