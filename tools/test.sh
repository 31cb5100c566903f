#!/usr/bin/env bash
# test.sh: builds everything and runs every test: the suite, short fuzzing runs, the runner
# under valgrind, and the suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
# Installs the Debian packages it needs.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
tools/deps.sh "${TEST_PACKAGES[@]}" clang libclang-rt-14-dev valgrind
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 300
tools/fuzz.sh 20
tools/memcheck.sh
tools/sanitize.sh
