// seed.h: the runner's hold on the generator's seed. The game seeds the C runtime's generator
// with the tick count; a script's seed takes that seed's place so a run is the same every time.
#pragma once

#include <cstdint>

namespace winrunner {

// Every later srand of the game seeds with `seed` instead. Called by main before AppMain.
void ForceSeed(std::uint32_t seed);

// False when the C runtime's own srand is not there to hand the seed to (the game's srand would
// then seed nothing). Checked by main before AppMain.
bool RuntimeSeedFound();

} // namespace winrunner
