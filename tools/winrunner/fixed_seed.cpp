// fixed_seed.cpp: forces the seed of vantrel_seeded.exe, the player's program with one seed for
// every run, so that tools/windows_shots.sh takes the same pictures each time. Sits between the
// program's start-up and the runner's srand (seed.cpp).
#include "tools/winrunner/seed.h"

namespace {

// Forced as the program's statics are made, before its entry runs and seeds.
const bool kSeedForced = (winrunner::ForceSeed(1234), true);

} // namespace
