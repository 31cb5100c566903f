#!/usr/bin/env bash
# test.sh: builds everything and runs every test: the suite, the Release build with GCC and with
# clang, the Debian package built, installed, started and purged, short fuzzing runs, the runner
# under valgrind, and the suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
# Warnings are errors in every build of its own (the package builds as Debian builds it). Installs
# the Debian packages it needs.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
tools/deps.sh "${TEST_PACKAGES[@]}" clang libclang-rt-14-dev valgrind
build=${BUILD_DIR:-build}
# Forces the suites on whatever an earlier configure (play.sh's, a plain cmake) stored in $build.
tools/configure.sh test "$build"
cmake --build "$build" -j "$(nproc)"
# A run that finds no test is a failure, not a pass.
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 300 --no-tests=error
tools/compilers.sh
tools/deb_test.sh
tools/fuzz.sh 20
BUILD_DIR=$build tools/memcheck.sh
tools/sanitize.sh
