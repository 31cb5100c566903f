#!/usr/bin/env bash
# keys_e2e.sh VANTREL VIRTUAL_PAD: the real program in a real X window (Xvfb) played without a
# pointer, twice over the same game: with keys alone through real X input (xdotool), then with a
# game controller (SDL's virtual joystick, preloaded from VIRTUAL_PAD: one there at start,
# unplugged midway, another plugged in while the game runs). Each game selects a gem, makes a swap
# that scores, one that swaps back and a drag, opens Tools -> About and closes the box with Enter
# (A), picks Tools -> Reset and leaves (Ctrl+Q; Tools -> Exit with the controller). After every
# step the window must equal the headless picture of the same events everywhere outside the
# focus ring; the record must hold exactly the stylus events the keys became (and the menu's
# keys), and replay headless to the same trace.
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick are missing. KEEP_WORK=1 keeps the pictures.
set -euo pipefail

vantrel=${1:?usage: keys_e2e.sh VANTREL VIRTUAL_PAD}
virtual_pad=${2:?usage: keys_e2e.sh VANTREL VIRTUAL_PAD}
scale=2

lib=$(cd "$(dirname "$0")/../../tools/lib" && pwd)
source "$lib/work.sh"
source "$lib/display.sh"
needs "xvfb xdotool imagemagick" Xvfb xdotool import convert compare
work_folder
display_start 1280x1024
session_private
game_pid=
at_exit 'stop_pids $game_pid'

present_log=$work/present.log
settle() { settle_present "$present_log"; }

# The focus cell as the host keeps it (column, row), whether its ring shows, and what is up.
fx=0
fy=0
ring=0
mode=board # board, menu or about

# Expected input: the events file the headless runner plays, which the record must equal.
expect() { printf '%s\n' "$@" >>"$work/expected.events"; }
centre_x() { echo $((fx * 30 + 15)); }
centre_y() { echo $((26 + fy * 30 + 15)); }

# The window, at full size and sampled down, against the headless picture of the events so far,
# the ring's cell painted over in both when it shows.
check() {
  local name=$1 diff_small diff_full mask_small="" mask_full=""
  "$vantrel" --headless --events "$work/expected.events" --png "$work/$name.expected.png" \
    >"$work/headless.out" 2>&1 || fail "$name: the headless runner failed: $(cat "$work/headless.out")"
  if [ "$ring" = 1 ]; then
    local x=$((fx * 30)) y=$((26 + fy * 30))
    mask_small="rectangle $x,$y $((x + 29)),$((y + 29))"
    mask_full="rectangle $((x * scale)),$((y * scale)) $(((x + 30) * scale - 1)),$(((y + 30) * scale - 1))"
  fi
  convert "$work/$name.expected.png" -sample "$((scale * 100))%" \
    -fill magenta -draw "${mask_full:-point -1,-1}" "$work/$name.expected-full.png"
  convert "$work/$name.expected.png" -fill magenta -draw "${mask_small:-point -1,-1}" \
    "$work/$name.expected-masked.png"
  for _ in $(seq 20); do
    import -window root -crop "$((240 * scale))x$((322 * scale))+$pic_x+$pic_y" +repage \
      "$work/$name.full.png"
    convert "$work/$name.full.png" -fill magenta -draw "${mask_full:-point -1,-1}" \
      "$work/$name.full-masked.png"
    convert "$work/$name.full.png" -sample '240x322!' -fill magenta \
      -draw "${mask_small:-point -1,-1}" "$work/$name.png"
    diff_small=$(differing "$work/$name.png" "$work/$name.expected-masked.png")
    diff_full=$(differing "$work/$name.full-masked.png" "$work/$name.expected-full.png")
    [ "$diff_small" = 0 ] && [ "$diff_full" = 0 ] && {
      echo "ok: $driver: $name"
      return 0
    }
    sleep 0.1
  done
  fail "$driver: $name: $diff_small screen pixels ($diff_full window pixels) differ from the headless picture"
}

# The ring must show on the window (it is the host's own drawing, on the cell's edge).
check_ring() {
  local x=$(((fx * 30) * scale)) y=$(((26 + fy * 30) * scale))
  local corner
  corner=$(convert "$work/$1.full.png" -crop "$((2 * scale))x$((2 * scale))+$x+$y" +repage \
    -format '%[fx:minima.r==0 && maxima.r==1 ? 1 : 0]' info:)
  [ "$corner" = 1 ] || fail "$driver: $1: no focus ring on cell $fx,$fy"
}

# One press of a named key by the current driver, and what it should do: move the focus, or the
# input the window system takes (pen events at the focused cell's centre, or a key of the menu's).
press() {
  local what=$1
  case $driver in
  keys)
    case $what in
    left) xdotool key Left ;; right) xdotool key Right ;; up) xdotool key Up ;;
    down) xdotool key Down ;; enter) xdotool key Return ;; f10) xdotool key F10 ;;
    escape) xdotool key Escape ;; drag-right) xdotool key shift+Right ;;
    esac
    ;;
  pad)
    case $what in
    left) pad_tap dpleft ;; right) pad_tap dpright ;; up) pad_tap dpup ;;
    down) pad_tap dpdown ;; enter) pad_tap a ;; f10) pad_tap start ;; escape) pad_tap b ;;
    drag-right) pad leftshoulder press && pad_tap dpright && pad leftshoulder release ;;
    esac
    ;;
  esac
  case $mode:$what in
  board:left) ring=1 fx=$((fx > 0 ? fx - 1 : 0)) ;;
  board:right) ring=1 fx=$((fx < 7 ? fx + 1 : 7)) ;;
  board:up) ring=1 fy=$((fy > 0 ? fy - 1 : 0)) ;;
  board:down) ring=1 fy=$((fy < 7 ? fy + 1 : 7)) ;;
  board:enter)
    ring=1
    expect "pen down $(centre_x) $(centre_y)" "pen up $(centre_x) $(centre_y)"
    ;;
  board:drag-right)
    ring=1
    expect "pen down $(centre_x) $(centre_y)" "pen move $(($(centre_x) + 30)) $(centre_y)" \
      "pen up $(($(centre_x) + 30)) $(centre_y)"
    ;;
  board:f10) mode=menu && expect "key F10" ;;
  menu:down) expect "key DOWN" ;;
  menu:up) expect "key UP" ;;
  menu:escape | menu:f10) mode=board && expect "key ${what^^}" ;;
  menu:enter) mode=${menu_pick:-board} && expect "key RETURN" ;;
  about:enter) mode=board && expect "key RETURN" ;;
  esac
  settle
}
times() {
  local n=$1
  shift
  for _ in $(seq "$n"); do press "$@"; done
}

# The controller: a command to the preloaded pad, and a button pressed until the game has seen it.
pad() {
  timeout 10 bash -c 'printf "%s %s\n" "$2" "$1" >"$3"' _ "$1" "$2" "$work/pad.fifo" ||
    fail "the program took no command for its controller"
  kill -0 "$game_pid" 2>/dev/null || return 0
  settle
}
pad_tap() { pad "$1" press && pad "$1" release; }

# One whole game; $driver says how it is played.
play() {
  : >"$present_log"
  fx=0 fy=0 ring=0 mode=board
  echo "seed 1" >"$work/expected.events"
  VANTREL_PRESENT_LOG=$present_log "$@" "$vantrel" --seed 1 --scale $scale --frame-ms 0 \
    --record "$work/$driver.events" --trace "$work/$driver.jsonl" >"$work/game.out" 2>&1 &
  game_pid=$!
  wait_window '^Vantrel$' 'presented "$game_pid" "$present_log" "$work/game.out"'
  eval "$(xdotool getwindowgeometry --shell "$window")" # X Y WIDTH HEIGHT
  pic_x=$X
  pic_y=$Y
  xdotool windowfocus --sync "$window"
  settle
  check start

  # Seed 1 deals a bottom row 5 5 2 5: the 2 (column 2) and the 5 beside it make a run.
  times 7 down
  times 2 right
  press enter
  check select
  check_ring select
  press right
  press enter
  check scoring-swap
  # The two gems at the top-left corner make nothing: they swap back.
  times 7 up
  times 3 left
  press enter
  press right
  press enter
  check swap-back
  if [ "$driver" = pad ]; then
    # Unplugged, the controller changes nothing; another one plugged in works at once.
    pad x detach
    check unplugged
    pad x attach
  fi
  # Row 3's gem in column 3 dragged onto the one to its right makes a run of three.
  times 2 right
  times 3 down
  press drag-right
  check drag
  check_ring drag

  # Tools -> About -> Enter, then Tools -> Reset.
  press f10
  check menu
  menu_pick=about press enter
  check about
  press enter
  check about-closed
  press f10
  press down
  check reset-lit
  press enter
  check reset
}

# Leaves the game and checks what it recorded: the expected input exactly, replaying headless to
# the same trace.
finish() {
  local status=0
  wait_gone "$game_pid" || fail "$driver: the program did not end"
  wait "$game_pid" || status=$?
  game_pid=
  [ "$status" -eq 0 ] || fail "$driver: the program ended with $status: $(cat "$work/game.out")"
  head -n "$(wc -l <"$work/expected.events")" "$work/$driver.events" >"$work/$driver.head"
  cmp -s "$work/$driver.head" "$work/expected.events" ||
    fail "$driver: the record differs: $(diff "$work/expected.events" "$work/$driver.head" | head -n 5)"
  "$vantrel" --headless --events "$work/$driver.events" --trace "$work/$driver.replayed.jsonl" \
    >"$work/headless.out" 2>&1 || fail "$driver: the record does not replay: $(cat "$work/headless.out")"
  cmp -s "$work/$driver.jsonl" "$work/$driver.replayed.jsonl" ||
    fail "$driver: the replay's trace differs: $(diff "$work/$driver.jsonl" "$work/$driver.replayed.jsonl" | head -n 5)"
  echo "ok: $driver: the record holds the stylus events the keys became and replays to the same trace"
}

driver=keys
play
xdotool key ctrl+q
finish

driver=pad
mkfifo "$work/pad.fifo"
# Preloaded ahead of a sanitizer's runtime, which would otherwise refuse to start.
play env LD_PRELOAD="$virtual_pad" VANTREL_TEST_PAD="$work/pad.fifo" VANTREL_TEST_PAD_AT_START=1 \
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
# Tools -> Exit: Start, Up (round to the last item), A; the program ends at A's press, before
# anyone reads its release.
pad_tap start
pad_tap dpup
pad a press
finish
