#!/usr/bin/env bash
# memcheck.sh [MOVES]: the headless runner over a long scripted game under valgrind's memcheck:
# MOVES drags (default 400) on the board, with resets, the About box opened and left by its
# Done button and by the menu, the menu bar's drop-down, unknown commands and a close at the
# end. Fails on any memory error or on memory definitely or indirectly lost.
set -euo pipefail
cd "$(dirname "$0")/.."
moves=${1:-400}
source tools/packages.sh
tools/deps.sh "${BUILD_PACKAGES[@]}" valgrind
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target vantrel

events="$build/memcheck-events.txt"
{
  echo "seed 20261218"
  state=12345
  next() { state=$(( (state * 1103515245 + 12345) % 2147483648 )); echo $(( state / 65536 )); }
  for ((i = 1; i <= moves; i++)); do
    r=$(next); cell=$(( r % 64 )); dir=$(( (r / 64) % 4 ))
    x=$(( (cell % 8) * 30 + 15 )); y=$(( (cell / 8) * 30 + 15 ))
    case $dir in
      0) tx=$(( x + 30 )); ty=$y ;; 1) tx=$(( x - 30 )); ty=$y ;;
      2) tx=$x; ty=$(( y + 30 )) ;; *) tx=$x; ty=$(( y - 30 )) ;;
    esac
    if (( tx < 0 )); then tx=0; fi
    if (( ty < 0 )); then ty=0; fi
    if (( i % 2 )); then
      # Client pixels straight to the main window.
      echo "down $x $y"; echo "move $tx $ty"; echo "up"
    else
      # Screen pixels through the window system (the window starts 26 rows down).
      echo "pen down $x $(( y + 26 ))"
      if (( ty + 26 < 322 && tx < 240 )); then echo "pen move $tx $(( ty + 26 ))"; fi
      echo "pen up $x $(( y + 26 ))"
    fi
    (( i % 97 == 0 )) && echo "command 40005"               # Reset
    if (( i % 61 == 0 )); then                               # About, then Done
      echo "key CTRL+A"; echo "pen down 218 13"; echo "pen up 218 13"
    fi
    if (( i % 83 == 0 )); then                               # the menu: Tools, About, Done
      echo "pen down 20 309"; echo "pen up 20 309"
      echo "pen down 30 231"; echo "pen up 30 231"
      echo "pen down 218 13"; echo "pen up 218 13"
    fi
    if (( i % 71 == 0 )); then                               # the drop-down opened and shut
      echo "pen down 20 309"; echo "pen up 20 309"; echo "pen down 20 309"; echo "pen up 20 309"
    fi
    (( i % 89 == 0 )) && echo "command 12345"                # unknown: ignored
  done
  echo "close"
} >"$events"

echo "memcheck: $(grep -c . "$events") events ($moves moves) from $events"
valgrind --quiet --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite,indirect \
  --show-leak-kinds=definite,indirect \
  "$build/app/vantrel" --headless --events "$events" --trace "$build/memcheck-trace.jsonl"
moved=$(grep -c '"hook":"ShowFrame"' "$build/memcheck-trace.jsonl" || true)
echo "memcheck: clean ($moved incremental frames played)"
