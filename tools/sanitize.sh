#!/usr/bin/env bash
# sanitize.sh: builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan and runs the whole test suite there. Installs the Debian packages it needs.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/lib/packages.sh
tools/lib/deps.sh "${TEST_PACKAGES[@]}"
build=${ASAN_BUILD_DIR:-build-asan}
# The Windows build, the page and the Wine checks run no code the sanitizers watch; they are left
# to the plain run.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_SANITIZE=ON \
  -DBUILD_TESTING=ON -DVANTREL_WERROR=ON \
  -DVANTREL_WINDOWS_BUILD=OFF
cmake --build "$build" -j "$(nproc)"
# Leaks count as errors; every sanitizer report stops the test that made it.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}
# print_suppressions=0: the summary of what was suppressed would be taken for the program's own
# output by the checks that read its stderr.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tools/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 600 --no-tests=error \
  -E "^(wine_|web_page)"
