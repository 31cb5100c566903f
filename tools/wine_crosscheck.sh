#!/usr/bin/env bash
# wine_crosscheck.sh [SEEDS [MOVES [FIRST]]]: the longer run of the two runners' cross-check:
# builds the test configuration (the Windows one beside it), then plays the fixed games and
# SEEDS random games of MOVES moves (default 30 of 40, seeds from FIRST, default 1) with the
# headless runner and with the Windows runner under Wine, and compares every trace line for line
# (tests/wine/tracecheck.sh, which the suite runs with 8 seeds). BUILD_DIR defaults to build.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
tools/lib/configure.sh test "$build" >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
exec bash tests/wine/tracecheck.sh "$build/app/vantrel" \
  "$build/windows/tools/winrunner/vantrel_winrunner.exe" tests/wine "${1:-30}" "${2:-40}" "${3:-1}"
