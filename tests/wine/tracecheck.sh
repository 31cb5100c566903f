#!/usr/bin/env bash
# tracecheck.sh VANTREL WINRUNNER.EXE SOURCE_DIR: the window system's messages against Wine's.
# Plays every game of SOURCE_DIR/games with the headless runner and with the Windows runner
# (the real AppMain over Wine's user32 and gdi32, the null graphics driver, a private prefix),
# and compares the two JSON Lines traces line for line. Exits 77 (skipped) without mingw-w64 or
# Wine.
set -euo pipefail

vantrel=${1:?usage: tracecheck.sh VANTREL WINRUNNER.EXE SOURCE_DIR}
winrunner=$2
source_dir=${3:?usage: tracecheck.sh VANTREL WINRUNNER.EXE SOURCE_DIR}

lib=$(cd "$(dirname "$0")/../../tools/lib" && pwd)
source "$lib/work.sh"
source "$lib/wine.sh"
needs_windows_build "$winrunner"
needs "wine wine64" wine wineserver

# The runs happen in a folder of their own: every path given becomes absolute first.
vantrel=$(realpath "$vantrel")
winrunner=$(realpath "$winrunner")
source_dir=$(realpath "$source_dir")

work_folder
wine_prefix null
echo "Wine prefix made in $(elapsed) s"

cp "$winrunner" "$work/winrunner.exe"
cd "$work" # Wine gets paths relative to here, which it maps through its Z: drive

games=0
for events in "$source_dir"/games/*.events; do
  name=$(basename "$events" .events)
  cp "$events" game.events
  "$vantrel" --headless --events game.events --trace headless.jsonl >run.log 2>&1 ||
    fail "$name: the headless runner failed: $(cat run.log)"
  # Each event waits only for the system to have nothing left to do, never for a clock; the
  # limit is for a runner that hangs.
  timeout 120 wine winrunner.exe game.events wine.jsonl >wine.log 2>&1 ||
    fail "$name: the Windows runner failed under Wine: $(tr -d '\r' <wine.log)"
  if ! cmp -s headless.jsonl wine.jsonl; then
    line=$(cmp headless.jsonl wine.jsonl 2>&1 | sed -n 's/.* line \([0-9]*\).*/\1/p' || true)
    echo "headless line ${line:-?}: $(sed -n "${line:-1}p" headless.jsonl | cut -c1-200)"
    echo "Wine     line ${line:-?}: $(sed -n "${line:-1}p" wine.jsonl | cut -c1-200)"
    fail "$name: the traces differ ($(wc -l <headless.jsonl) lines headless, $(wc -l <wine.jsonl) under Wine)"
  fi
  echo "ok: $name: $(wc -l <wine.jsonl) trace lines alike"
  games=$((games + 1))
done
[ "$games" -ge 1 ] || fail "no games in $source_dir/games"
echo "All $games games alike; $(elapsed) s in all"
