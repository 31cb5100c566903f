#!/usr/bin/env bash
# desktop_e2e.sh VANTREL [SCREENSHOT.png]: the real program in a real X window (Xvfb), played
# through real X input (xdotool): a tap-tap swap, a drag swap, a resize, Tools -> Reset, the About
# box with Return and Escape, a second start, Ctrl+Q and the close button. After every step the window is photographed, scaled back
# down and compared pixel by pixel with the headless runner's picture of the same seed and events;
# the recorded game must replay to the same picture and trace. SCREENSHOT.png gets the 2x window
# after two moves.
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick are missing. KEEP_WORK=1 keeps the pictures.
set -euo pipefail

vantrel=${1:?usage: desktop_e2e.sh VANTREL [SCREENSHOT.png]}
screenshot_out=${2:-}
scale=2

lib=$(cd "$(dirname "$0")/../../tools/lib" && pwd)
source "$lib/work.sh"
source "$lib/display.sh"
needs "xvfb xdotool imagemagick" Xvfb xdotool import convert compare display
work_folder
# A display of our own, large enough for the window at any test scale, and the program's
# single-instance rendezvous and remembered window settings kept private to the test.
display_start 1280x1024
session_private
game_pid=
cover_pid=
at_exit 'stop_pids $cover_pid $game_pid'

present_log=$work/present.log
: >"$present_log"
VANTREL_PRESENT_LOG=$present_log "$vantrel" --seed 1 --scale $scale --frame-ms 0 \
  --record "$work/recorded.events" --trace "$work/desktop.jsonl" >"$work/game.out" 2>&1 &
game_pid=$!

wait_window '^Vantrel$' 'presented "$game_pid" "$present_log" "$work/game.out"'
eval "$(xdotool getwindowgeometry --shell "$window")" # X Y WIDTH HEIGHT
win_x=$X
win_y=$Y
# Where the picture starts in the root window: the window's corner until a resize centres it.
pic_x=$X
pic_y=$Y
if [ "$WIDTH" -ne $((240 * scale)) ] || [ "$HEIGHT" -ne $((322 * scale)) ]; then
  fail "window is ${WIDTH}x$HEIGHT, expected $((240 * scale))x$((322 * scale))"
fi

settle() { settle_present "$present_log"; }

# Root-window coordinates of the middle of the on-screen block that shows screen pixel (x, y).
root_x() { echo $((pic_x + $1 * scale + scale / 2)); }
root_y() { echo $((pic_y + $2 * scale + scale / 2)); }

tap() {
  xdotool mousemove "$(root_x "$1" "$2")" "$(root_y "$1" "$2")" mousedown 1 mouseup 1
  printf 'pen down %d %d\npen up %d %d\n' "$1" "$2" "$1" "$2" >>"$work/expected.events"
}

# Presses on screen pixel (x1, y1), moves through the given points and lifts at the last one.
drag() {
  local x=$1 y=$2
  shift 2
  xdotool mousemove "$(root_x "$x" "$y")" "$(root_y "$x" "$y")" mousedown 1
  printf 'pen down %d %d\n' "$x" "$y" >>"$work/expected.events"
  while [ $# -ge 2 ]; do
    x=$1 y=$2
    shift 2
    xdotool mousemove "$(root_x "$x" "$y")" "$(root_y "$x" "$y")"
    printf 'pen move %d %d\n' "$x" "$y" >>"$work/expected.events"
    sleep 0.05
  done
  xdotool mouseup 1
  printf 'pen up %d %d\n' "$x" "$y" >>"$work/expected.events"
}

# The window as it is now, at screen size (the scaled picture sampled back down), in $1.
photograph_window() { photograph "$pic_x" "$pic_y" "$scale" "$work/full.png" "$1"; }

# Compares the window, at full size and scaled down, with the headless picture of the events so
# far (under the name $1). Retries briefly, as X may still be copying the last frame.
check() {
  local name=$1 diff_small diff_full
  "$vantrel" --headless --events "$work/expected.events" --png "$work/$name.expected.png" \
    >"$work/headless.out" 2>&1 || fail "$name: the headless runner failed: $(cat "$work/headless.out")"
  convert "$work/$name.expected.png" -sample "$((scale * 100))%" "$work/$name.expected-full.png"
  for _ in $(seq 20); do
    photograph_window "$work/$name.png"
    diff_small=$(differing "$work/$name.png" "$work/$name.expected.png")
    diff_full=$(differing "$work/full.png" "$work/$name.expected-full.png")
    [ "$diff_small" = 0 ] && [ "$diff_full" = 0 ] && {
      echo "ok: $name"
      return 0
    }
    sleep 0.1
  done
  fail "$name: $diff_small screen pixels ($diff_full window pixels) differ from the headless picture"
}

# Board cell (row, col) centres on the screen: 30-pixel cells below the 26-pixel top bar.
cell_x() { echo $(($2 * 30 + 15)); }
cell_y() { echo $((26 + $1 * 30 + 15)); }

echo "seed 1" >"$work/expected.events"
settle
check start

# Seed 1 deals a bottom row 5 5 2 5: tapping the 2 and then the 5 beside it makes a run.
tap "$(cell_x 7 2)" "$(cell_y 7 2)"
settle
check first-tap
tap "$(cell_x 7 3)" "$(cell_y 7 3)"
settle
check tap-tap-swap

# After that move (and its cascade), dragging row 3's gem 6 onto the 1 to its right makes 1 1 1.
drag "$(cell_x 3 3)" "$(cell_y 3 3)" $(($(cell_x 3 3) + 8)) "$(cell_y 3 3)" \
  "$(cell_x 3 4)" "$(cell_y 3 4)"
settle
check drag-swap
if [ -n "$screenshot_out" ]; then
  cp "$work/full.png" "$screenshot_out"
fi

# A larger window shows the largest whole factor that fits, centred on white, and the pen keeps
# landing on the right pixels: 730 x 1000 fits 3x (720 x 966) with margins of 5 and 17.
xdotool windowmove "$window" 0 0 windowsize "$window" 730 1000
eval "$(xdotool getwindowgeometry --shell "$window")"
if [ "$WIDTH" -ne 730 ] || [ "$HEIGHT" -ne 1000 ]; then
  fail "the window did not take the size 730x1000 but ${WIDTH}x$HEIGHT"
fi
win_x=$X
win_y=$Y
scale=3
pic_x=$((win_x + 5))
pic_y=$((win_y + 17))
check resized
import -window root -crop "730x1000+$win_x+$win_y" +repage "$work/window.png"
margins=$(convert "$work/window.png" -fill white -draw "rectangle 5,17 724,982" \
  -format '%[fx:minima.r * minima.g * minima.b]' info:)
[ "$margins" = 1 ] || fail "the margins around the resized picture are not white"

# The menu bar's Tools button, then Reset in the menu it opens above the bar.
tap 20 309
settle
check tools-menu
tap 30 253
settle
check reset

# Ctrl+A shows the About box and Return ends it; the second time Escape leaves it up (only OK
# ends it) and Return ends it. The record must hold every key for the replay at the end to match.
xdotool key ctrl+a
printf 'key CTRL+A\n' >>"$work/expected.events"
settle
check about
xdotool key Return
printf 'key RETURN\n' >>"$work/expected.events"
settle
check about-return
xdotool key ctrl+a
printf 'key CTRL+A\n' >>"$work/expected.events"
settle
xdotool key Escape
printf 'key ESCAPE\n' >>"$work/expected.events"
settle
check about-escape
xdotool key Return
printf 'key RETURN\n' >>"$work/expected.events"
settle
check about-escape-return

# A second start finds the first window, brings it to the front and ends at once with 0. To see
# the raise, cover the window with another first.
convert -size 1280x1024 xc:'#204080' "$work/cover.png"
display -geometry +0+0 -title cover "$work/cover.png" &
cover_pid=$!
wait_window '^cover$'
sleep 0.3
photograph_window "$work/covered.png"
[ "$(differing "$work/covered.png" "$work/reset.png")" != 0 ] ||
  fail "the cover window did not cover the game"
second_status=0
timeout 20 "$vantrel" --seed 2 --scale $scale --frame-ms 0 >"$work/second.out" 2>&1 ||
  second_status=$?
[ "$second_status" -eq 0 ] || fail "the second start ended with $second_status: $(cat "$work/second.out")"
settle
check brought-to-front

stop_pids "$cover_pid"
wait "$cover_pid" 2>/dev/null || true
cover_pid=

# Ctrl+Q through the keyboard as a player types it (no --window: the focused window gets it).
xdotool key ctrl+q
status=0
wait_gone "$game_pid" || fail "Ctrl+Q did not end the program"
wait "$game_pid" || status=$?
game_pid=
[ "$status" -eq 0 ] || fail "the program ended with $status after Ctrl+Q: $(cat "$work/game.out")"
echo "ok: ctrl+q ends with 0"

# The recorded game replays headless to the last picture the window showed, through the same
# frames and game states.
[ -s "$work/recorded.events" ] || fail "nothing was recorded"
head -n1 "$work/recorded.events" | grep -qx 'seed 1' || fail "the record does not start with 'seed 1'"
"$vantrel" --headless --events "$work/recorded.events" --png "$work/replayed.png" \
  --trace "$work/replayed.jsonl" >"$work/headless.out" 2>&1 ||
  fail "the record does not replay: $(cat "$work/headless.out")"
[ "$(differing "$work/replayed.png" "$work/brought-to-front.png")" = 0 ] ||
  fail "the recorded game replays to another picture"
cmp -s "$work/desktop.jsonl" "$work/replayed.jsonl" ||
  fail "the replay's trace differs from the game's: $(diff "$work/desktop.jsonl" "$work/replayed.jsonl" | head -n 5)"
echo "ok: the recorded game replays to the same picture and trace"

# The desktop's close button (WM_DELETE_WINDOW, as a window manager sends it) closes the game like
# Exit: the program ends with 0 and the record ends with 'close'.
if ! command -v python3 >/dev/null; then
  echo "skipped: the close button (python3 is missing to send it)"
  exit 0
fi
"$vantrel" --seed 1 --scale 1 --frame-ms 0 --record "$work/closed.events" >"$work/game.out" 2>&1 &
game_pid=$!
wait_window '^Vantrel$'
python3 "$(dirname "$0")/close_window.py" "$window"
status=0
wait_gone "$game_pid" || fail "the close button did not end the program"
wait "$game_pid" || status=$?
game_pid=
[ "$status" -eq 0 ] || fail "the program ended with $status after the close button"
[ "$(tail -n1 "$work/closed.events")" = close ] || fail "the record does not end with 'close'"
echo "ok: the close button ends with 0"
