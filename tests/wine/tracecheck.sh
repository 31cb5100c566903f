#!/usr/bin/env bash
# tracecheck.sh VANTREL WINRUNNER.EXE SOURCE_DIR [SEEDS [MOVES [FIRST]]]: the window system's
# messages against Wine's. Plays every game of SOURCE_DIR/games, then SEEDS random games of
# MOVES moves (tools/random_game.sh, seeds FIRST to FIRST+SEEDS-1; none by default, 40 moves,
# from 1), with the headless runner and with the Windows runner (the real AppMain over Wine's
# user32 and gdi32, the null graphics driver, a private prefix), and compares the two JSON Lines
# traces line for line. Exits 77 (skipped) without mingw-w64 or Wine.
set -euo pipefail

usage="usage: tracecheck.sh VANTREL WINRUNNER.EXE SOURCE_DIR [SEEDS [MOVES [FIRST]]]"
vantrel=${1:?$usage}
winrunner=$2
source_dir=${3:?$usage}
seeds=${4:-0}
moves=${5:-40}
first=${6:-1}
[[ $seeds =~ ^[0-9]{1,6}$ && $moves =~ ^[0-9]{1,6}$ && $first =~ ^[0-9]{1,6}$ ]] ||
  { echo "$usage (SEEDS, MOVES and FIRST are whole numbers)" >&2; exit 2; }

tools=$(cd "$(dirname "$0")/../../tools" && pwd)
lib=$tools/lib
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

# play NAME EVENTS: both runners over the events file, the traces alike line for line.
play() {
  local name=$1 line
  cp "$2" game.events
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
  lines=$((lines + $(wc -l <wine.jsonl)))
}

games=0
lines=0
for events in "$source_dir"/games/*.events; do
  name=$(basename "$events" .events)
  play "$name" "$events"
  echo "ok: $name: $(wc -l <wine.jsonl) trace lines alike"
  games=$((games + 1))
done
[ "$games" -ge 1 ] || fail "no games in $source_dir/games"
echo "All $games games alike; $(elapsed) s in all"

for ((seed = first; seed < first + seeds; seed++)); do
  "$tools/random_game.sh" "$seed" "$moves" >random.events
  play "random game $seed ($moves moves; tools/random_game.sh $seed $moves makes it)" random.events
  games=$((games + 1))
done
if ((seeds > 0)); then
  echo "All $seeds random games of $moves moves alike (seeds $first to $((first + seeds - 1)))"
  echo "$games games, $lines trace lines alike; $(elapsed) s in all"
fi
