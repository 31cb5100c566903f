#!/usr/bin/env bash
# long_game.sh [MOVES]: writes to stdout an events file of a long game for the headless runner:
# MOVES drags (default 400) on the board, half as client pixels and half as screen pixels, with
# resets, the About box opened by its accelerator and by the menu and left by its Done button,
# the menu bar's drop-down opened and shut, unknown commands, and a close at the end. The same
# moves every time (a fixed generator), for tools/memcheck.sh and bench/figures.sh.
set -euo pipefail
moves=${1:-400}
echo "seed 20261218"
state=12345
for ((i = 1; i <= moves; i++)); do
  state=$(( (state * 1103515245 + 12345) % 2147483648 )); r=$(( state / 65536 ))
  cell=$(( r % 64 )); dir=$(( (r / 64) % 4 ))
  x=$(( (cell % 8) * 30 + 15 )); y=$(( (cell / 8) * 30 + 15 ))
  case $dir in
    0) tx=$(( x + 30 )); ty=$y ;; 1) tx=$(( x - 30 )); ty=$y ;;
    2) tx=$x; ty=$(( y + 30 )) ;; *) tx=$x; ty=$(( y - 30 )) ;;
  esac
  (( tx < 0 )) && tx=0
  (( ty < 0 )) && ty=0
  if (( i % 2 )); then
    # Client pixels of the game window, routed as the pen is.
    echo "down $x $y"; echo "move $tx $ty"; echo "up"
  else
    # Screen pixels through the window system (the window starts 26 rows down).
    echo "pen down $x $(( y + 26 ))"
    if (( ty + 26 < 322 && tx < 240 )); then echo "pen move $tx $(( ty + 26 ))"; fi
    echo "pen up $x $(( y + 26 ))"
  fi
  if (( i % 97 == 0 )); then echo "command 40005"; fi        # Reset
  if (( i % 61 == 0 )); then                                  # About, then Done
    echo "key CTRL+A"; echo "done"
  fi
  if (( i % 83 == 0 )); then                                  # the menu's About, then Done
    echo "menu About"
    echo "pen down 218 13"; echo "pen up 218 13"
  fi
  if (( i % 71 == 0 )); then                                  # the drop-down opened and shut
    echo "pen down 20 309"; echo "pen up 20 309"; echo "pen down 20 309"; echo "pen up 20 309"
  fi
  if (( i % 89 == 0 )); then echo "command 12345"; fi         # unknown: ignored
done
echo "close"
