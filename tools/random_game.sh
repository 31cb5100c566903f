#!/usr/bin/env bash
# random_game.sh SEED [MOVES]: writes to stdout an events file of a random game for the two
# scripted runners (tests/wine/tracecheck.sh plays it both ways): MOVES moves (default 40), each
# a tap, a drag to a neighbour or anywhere, a stroke that strays just outside the client area and
# is let go there with the pointer then moved over the board with no button held, a press while
# the stylus is down, a command or an accelerator mid-stroke, a Reset, or an About round trip
# (opened by Ctrl+A or its command; taps, keys and commands under the box; closed by `done` or
# Return). The same SEED gives the same game, dealt with SEED too.
set -euo pipefail
seed=${1:?usage: random_game.sh SEED [MOVES]}
moves=${2:-40}
[[ $seed =~ ^[0-9]{1,9}$ && $moves =~ ^[0-9]{1,6}$ ]] ||
  { echo "random_game.sh: SEED and MOVES are whole numbers" >&2; exit 2; }

state=$((seed * 2654435761 % 2147483648 + 1))
# rand N: a number from 0 to N-1 in $r (a linear congruential generator, the same in every bash).
rand() {
  state=$(((state * 1103515245 + 12345) % 2147483648))
  r=$(((state / 65536) % $1))
}

# The client area is 240 x 270: the board's 8 x 8 cells of 30 pixels, and the labels below.
point() { # a point anywhere in the client area, grid lines included: $px $py
  rand 240; px=$r
  rand 270; py=$r
}
cell_point() { # a point inside a cell: $px $py
  rand 8; px=$((r * 30 + 3))
  rand 25; px=$((px + r))
  rand 8; py=$((r * 30 + 3))
  rand 25; py=$((py + r))
}
neighbour() { # a point in a cell beside ($px, $py), or on its edge: $nx $ny
  rand 4
  nx=$px ny=$py
  case $r in
    0) nx=$((px + 30 < 240 ? px + 30 : px - 30)) ;; 1) nx=$((px >= 30 ? px - 30 : 0)) ;;
    2) ny=$((py + 30)) ;; *) ny=$((py >= 30 ? py - 30 : 0)) ;;
  esac
}
outside() { # a point just right of or just below the client area: $ox $oy
  rand 2
  if ((r == 0)); then
    rand 10; ox=$((240 + r))
    rand 270; oy=$r
  else
    rand 240; ox=$r
    rand 10; oy=$((270 + r))
  fi
}
# While the box is up a tap stays in its upper half, clear of the OK button that the Windows
# build puts in its bottom right corner (the two layouts' own buttons are not compared).
box_point() {
  rand 240; px=$r
  rand 150; py=$r
}
stroke() { # a press somewhere, as client pixels or as the same screen pixels
  rand 4
  if ((r == 0)); then
    echo "pen down $px $((py + 26))"
    pen=1
  else
    echo "down $px $py"
    pen=0
  fi
}
lift() {
  if ((pen)); then echo "pen up $px $((py + 26))"; else echo "up"; fi
}

echo "seed $seed"
for ((i = 1; i <= moves; i++)); do
  rand 100
  kind=$r
  if ((kind < 25)); then # a tap
    cell_point
    stroke
    lift
  elif ((kind < 45)); then # a drag to a neighbour, now and then by way of another point
    cell_point
    echo "down $px $py"
    rand 3
    if ((r == 0)); then
      sx=$px sy=$py
      point
      echo "move $px $py"
      px=$sx py=$sy
    fi
    neighbour
    echo "move $nx $ny"
    echo "up"
  elif ((kind < 55)); then # a drag anywhere
    point
    echo "down $px $py"
    point
    echo "move $px $py"
    echo "up"
  elif ((kind < 67)); then # a stroke let go just outside, then the pointer over the board
    cell_point
    echo "down $px $py"
    outside
    echo "move $ox $oy"
    echo "up"
    rand 3
    for ((m = 0; m <= r; m++)); do
      neighbour
      echo "move $nx $ny"
      px=$nx py=$ny
    done
  elif ((kind < 72)); then # the pointer alone, inside or just outside
    rand 2
    if ((r == 0)); then point; echo "move $px $py"; else outside; echo "move $ox $oy"; fi
  elif ((kind < 77)); then # a press while the stylus is down
    cell_point
    echo "down $px $py"
    neighbour
    rand 2
    if ((r == 0)); then echo "down $nx $ny"; else echo "pen down $nx $((ny + 26))"; fi
    echo "up"
  elif ((kind < 82)); then # a command or an accelerator mid-stroke, then the rest of the drag
    cell_point
    echo "down $px $py"
    rand 4
    case $r in
      0) echo "command 40003" ;; 1) echo "command 40005" ;;
      2) echo "key CTRL+A" ;; *) echo "command 40004" ;;
    esac
    neighbour
    echo "move $nx $ny"
    echo "up"
  elif ((kind < 85)); then # Reset
    echo "command 40005"
  else # an About round trip
    rand 2
    if ((r == 0)); then echo "key CTRL+A"; else echo "command 40003"; fi
    rand 4
    for ((m = 0; m < r; m++)); do
      rand 6
      case $r in
        0 | 1) box_point; echo "down $px $py"; echo "up" ;;
        2) echo "key CTRL+A" ;;
        3) echo "key CTRL+Q" ;;
        4)
          rand 3
          case $r in 0) echo "key ESCAPE" ;; 1) echo "key Q" ;; *) echo "key D" ;; esac
          ;;
        *)
          rand 3
          case $r in 0) echo "command 40003" ;; 1) echo "command 40004" ;; *) echo "command 40005" ;; esac
          ;;
      esac
    done
    rand 2
    if ((r == 0)); then echo "done"; else echo "key RETURN"; fi
  fi
done
