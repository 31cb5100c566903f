#!/usr/bin/env bash
# play_then_test.sh SOURCE_DIR CTEST: play.sh's configure, then the test command's, in one fresh
# build folder (tools/lib/configure.sh, the lines both scripts run): the suite is on afterwards, with
# warnings as errors, and a ctest that finds no test fails instead of passing; play.sh's configure
# afterwards turns warnings off again. Configure only: nothing is built.
set -euo pipefail
source_dir=${1:?usage: play_then_test.sh SOURCE_DIR CTEST}
ctest=${2:?usage: play_then_test.sh SOURCE_DIR CTEST}
source "$(dirname "$0")/../../tools/lib/work.sh"
work_folder
build=$work/build
cached() { # cached NAME: the value the build folder stores for option NAME
  sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"
}

# The scripts must run these very lines, or this test checks something else.
grep -q '^tools/lib/configure.sh play "\$build"$' "$source_dir/tools/play.sh" ||
  fail "play.sh does not configure through tools/lib/configure.sh play"
grep -q '^tools/lib/configure.sh test "\$build"$' "$source_dir/tools/test.sh" ||
  fail "test.sh does not configure through tools/lib/configure.sh test"
grep -q '^\(step suite \)\?ctest .*--no-tests=error' "$source_dir/tools/test.sh" ||
  fail "test.sh's ctest does not fail when it finds no test"

"$source_dir/tools/lib/configure.sh" play "$build" >"$work/play.log" 2>&1 ||
  fail "play.sh's configure failed: $(tail -5 "$work/play.log")"
[ "$(cached BUILD_TESTING)" = OFF ] || fail "play.sh's configure left the tests on"
[ "$(cached VANTREL_WERROR)" = OFF ] || fail "play.sh's configure made warnings errors"
# Runs nothing (there is nothing to run), so it is quick; before, this passed.
if "$ctest" --test-dir "$build" --no-tests=error >"$work/none.log" 2>&1; then
  fail "ctest --no-tests=error passed in a folder without tests"
fi

"$source_dir/tools/lib/configure.sh" test "$build" >"$work/test.log" 2>&1 ||
  fail "the test command's configure failed: $(tail -5 "$work/test.log")"
[ "$(cached BUILD_TESTING)" = ON ] || fail "the test command's configure kept the tests off"
[ "$(cached VANTREL_WERROR)" = ON ] || fail "the test command's configure left warnings on"
"$ctest" --test-dir "$build" -N --no-tests=error >"$work/list.log" 2>&1 ||
  fail "ctest finds no test after the test command's configure: $(tail -5 "$work/list.log")"
total=$(sed -n 's/^Total Tests: *//p' "$work/list.log")
[ "${total:-0}" -gt 0 ] || fail "ctest lists no test after the test command's configure"
# The suite's own script tests and at least one GoogleTest binary from each part.
for name in desktop_install commands_play_then_test art_current_test vantrel_app_events_test; do
  grep -q " $name" "$work/list.log" || fail "the suite lacks $name: $(head -20 "$work/list.log")"
done

"$source_dir/tools/lib/configure.sh" play "$build" >"$work/play2.log" 2>&1 ||
  fail "play.sh's configure after the test command's failed: $(tail -5 "$work/play2.log")"
[ "$(cached VANTREL_WERROR)" = OFF ] || fail "play.sh's configure kept warnings as errors"
echo "ok: play.sh then test.sh in one folder: $total tests listed, warnings as errors only for tests"
