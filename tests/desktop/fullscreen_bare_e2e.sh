#!/usr/bin/env bash
# fullscreen_bare_e2e.sh VANTREL: F11 on a bare X server (Xvfb with no window manager, so
# nothing grants full screen): the window keeps its size and place and shows the whole picture,
# and F11 again or Escape leave it so. After each row of keys the window is photographed and
# compared pixel by pixel with its picture before them; then a tap must still land on its gem.
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick are missing. KEEP_WORK=1 keeps the files.
set -euo pipefail

vantrel=${1:?usage: fullscreen_bare_e2e.sh VANTREL}
here=$(cd "$(dirname "$0")" && pwd)

source "$here/../../tools/lib/work.sh"
source "$here/../../tools/lib/display.sh"
needs "xvfb xdotool imagemagick" Xvfb xdotool import convert compare
work_folder
display_start 1024x768
session_private
game_pid=
at_exit 'stop_pids $game_pid'
present_log=$work/present.log

: >"$present_log"
VANTREL_PRESENT_LOG=$present_log "$vantrel" --seed 1 --scale 2 --frame-ms 0 \
  >"$work/game.out" 2>&1 &
game_pid=$!
wait_window '^Vantrel$' 'presented "$game_pid" "$present_log" "$work/game.out"'
settle_present "$present_log"

geometry() { xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y|WIDTH|HEIGHT)=' | tr '\n' ' '; }
shoot() {
  eval "$(xdotool getwindowgeometry --shell "$window")" # X Y WIDTH HEIGHT
  import -window root -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage "$1"
}
placed=$(geometry)
shoot "$work/before.png"

for keys in "F11" "F11 F11" "F11 Escape"; do
  for key in $keys; do
    xdotool key "$key"
    settle_present "$present_log" 0.3
  done
  [ "$(geometry)" = "$placed" ] || fail "$keys: the window went from $placed to $(geometry)"
  ok=
  for _ in $(seq 20); do
    shoot "$work/after.png"
    [ "$(differing "$work/before.png" "$work/after.png")" = 0 ] && ok=1 && break
    sleep 0.1
  done
  [ -n "$ok" ] || fail "$keys: the window does not show the whole picture it showed before"
  echo "ok: $keys: the window stays at ${placed% } and whole"
done

# The stylus still lands where the picture is: a tap on the bottom row's third gem selects it.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + (2 * 30 + 15) * 2)) $((Y + (26 + 7 * 30 + 15) * 2)) mousedown 1 mouseup 1
settle_present "$present_log" 0.3
shoot "$work/tapped.png"
[ "$(differing "$work/before.png" "$work/tapped.png")" != 0 ] || fail "the tap did not reach the game"
echo "ok: a tap still reaches the game"
