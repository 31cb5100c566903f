// crt.h: seams of the runtime functions, for tests and the headless runner. The game itself only
// sees rand, srand and GetTickCount.
#pragma once

#include <cstdint>

namespace vantrel {

// Replaces rand() by the given source until reset with nullptr; srand still seeds the classic
// generator underneath. Tests use it to feed the deal a known sequence.
using RandomSource = int (*)();
void SetRandomSource(RandomSource source);

// When set, srand ignores its argument and seeds with this value (the runner's --seed).
void ForceSeed(std::uint32_t seed);
void ClearForcedSeed();

// The classic generator's state, for tests that check the sequence carries on.
std::uint32_t RandomState();

} // namespace vantrel
