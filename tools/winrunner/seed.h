// seed.h: the runner's hold on the generator's seed. The game seeds the C runtime's generator
// with the tick count; a script's seed takes that seed's place so a run is the same every time.
#pragma once

#include <cstdint>

namespace winrunner {

// Every later srand of the game seeds with `seed` instead. Called by main before AppMain.
void ForceSeed(std::uint32_t seed);

} // namespace winrunner
