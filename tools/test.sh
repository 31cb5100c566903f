#!/usr/bin/env bash
# test.sh: builds everything and runs every test: the suite, the Release build with GCC and with
# clang, the Debian package built, installed, started and purged, short fuzzing runs, the runner
# under valgrind, and the suite again under AddressSanitizer and UndefinedBehaviorSanitizer, then
# one summary of every step (passed, failed, or skipped with the reason, and the tests skipped).
# Warnings are errors in every build of its own (the package builds as Debian builds it). Installs
# the Debian packages it needs.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/lib/packages.sh
tools/lib/deps.sh "${TEST_PACKAGES[@]}" clang libclang-rt-14-dev valgrind
build=${BUILD_DIR:-build}
# Forces the suites on whatever an earlier configure (play.sh's, a plain cmake) stored in $build.
tools/lib/configure.sh test "$build"
cmake --build "$build" -j "$(nproc)"
# Every step runs, whatever the one before it did; the summary at the end says what each did and
# what it left out (a step or a test skipped, with the reason), and the exit is 1 if one failed.
source tools/lib/steps.sh
# A run that finds no test is a failure, not a pass.
STEP_CTEST_LOG["suite"]=$build/Testing/Temporary/LastTest.log
step suite ctest --no-tests=error --test-dir "$build" --output-on-failure -j "$(nproc)" \
  --timeout 300
step compilers tools/compilers.sh
step package tools/deb_test.sh
step fuzz tools/fuzz.sh 20
step memcheck env BUILD_DIR="$build" tools/memcheck.sh
STEP_CTEST_LOG["sanitizers"]=${ASAN_BUILD_DIR:-build-asan}/Testing/Temporary/LastTest.log
step sanitizers tools/sanitize.sh
steps_report
