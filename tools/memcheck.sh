#!/usr/bin/env bash
# memcheck.sh [MOVES]: the headless runner over a long scripted game (tools/long_game.sh: MOVES
# drags, default 400, with resets, the About box, the menu and unknown commands) under
# valgrind's memcheck. Fails on any memory error or on memory definitely or indirectly lost.
set -euo pipefail
cd "$(dirname "$0")/.."
moves=${1:-400}
source tools/lib/packages.sh
tools/lib/deps.sh "${BUILD_PACKAGES[@]}" valgrind
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target vantrel

events="$build/memcheck-events.txt"
tools/long_game.sh "$moves" >"$events"

echo "memcheck: $(grep -c . "$events") events ($moves moves) from $events"
valgrind --quiet --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite,indirect \
  --show-leak-kinds=definite,indirect \
  "$build/app/vantrel" --headless --events "$events" --trace "$build/memcheck-trace.jsonl"
moved=$(grep -c '"hook":"ShowFrame"' "$build/memcheck-trace.jsonl" || true)
echo "memcheck: clean ($moved incremental frames played)"
