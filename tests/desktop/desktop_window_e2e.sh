#!/usr/bin/env bash
# desktop_window_e2e.sh VANTREL [PICTURES_DIR]: the desktop window's own behaviour, in a real X
# window (Xvfb) under a real window manager (jwm), played through real X input (xdotool): full
# screen by F11 and by the window manager's request, and back by F11 and Escape, with a tap mapped
# to the right cell each way; Escape in the About box left to the box; the factor remembered for
# the next start, --scale still winning, and a broken settings file ignored with one line and
# left as it was. After
# every step the window is photographed, its picture scaled back down and compared pixel by pixel
# with the headless runner's picture of the same events, and its margins checked white.
# PICTURES_DIR gets the window at 1x, 2x, 3x and full screen (desktop-*.png).
# Exits 77 (skipped) when Xvfb, jwm, xdotool, ImageMagick or python3 are missing.
# KEEP_WORK=1 keeps the pictures.
set -euo pipefail

vantrel=${1:?usage: desktop_window_e2e.sh VANTREL [PICTURES_DIR]}
pictures=${2:-}
here=$(cd "$(dirname "$0")" && pwd)

source "$here/../../tools/lib/work.sh"
source "$here/../../tools/lib/display.sh"
needs "xvfb jwm xdotool imagemagick python3" Xvfb jwm xdotool import convert compare python3
work_folder
display_start 1280x1024 jwm
session_private
game_pid=
at_exit 'stop_pids $game_pid'
settings=$XDG_CONFIG_HOME/vantrel/window.conf

present_log=$work/present.log
window=

# Starts the game with the given flags and waits for its window and first frame.
start() {
  : >"$present_log"
  VANTREL_PRESENT_LOG=$present_log "$vantrel" --seed 1 --frame-ms 0 "$@" \
    >"$work/game.out" 2>"$work/game.err" &
  game_pid=$!
  wait_window '^Vantrel$' 'presented "$game_pid" "$present_log" "$work/game.err"' --onlyvisible
  echo "seed 1" >"$work/expected.events"
  settle
}

# Ends the game with Ctrl+Q, typed into the focused window, and waits for it.
quit() {
  for _ in $(seq 3); do
    key ctrl+q
    wait_gone "$game_pid" 3 && break
  done
  kill -0 "$game_pid" 2>/dev/null && fail "Ctrl+Q did not end the program"
  local status=0
  wait "$game_pid" || status=$?
  game_pid=
  [ "$status" -eq 0 ] || fail "the program ended with $status: $(cat "$work/game.err")"
}

settle() { settle_present "$present_log"; }

# The client area's size, and where the picture lies in it: the largest whole factor, centred.
measure() {
  eval "$(xdotool getwindowgeometry --shell "$window")" # WIDTH HEIGHT
  factor=$((WIDTH / 240 < HEIGHT / 322 ? WIDTH / 240 : HEIGHT / 322))
  pic_x=$(((WIDTH - 240 * factor) / 2))
  pic_y=$(((HEIGHT - 322 * factor) / 2))
}

# Waits for the client area to take the size WxH (the window manager answers in its own time).
wait_size() {
  for _ in $(seq 100); do
    measure
    [ "$WIDTH" -eq "$1" ] && [ "$HEIGHT" -eq "$2" ] && {
      settle
      return 0
    }
    sleep 0.05
  done
  fail "the window is ${WIDTH}x$HEIGHT, not $1x$2"
}

# A key typed into the window, focused first (the window manager may have left it unfocused).
key() {
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
  xdotool key "$1"
}

# A tap on the middle of the block that shows screen pixel (x, y), in window coordinates.
tap() {
  xdotool mousemove --window "$window" $((pic_x + $1 * factor + factor / 2)) \
    $((pic_y + $2 * factor + factor / 2)) mousedown 1 mouseup 1
  printf 'pen down %d %d\npen up %d %d\n' "$1" "$2" "$1" "$2" >>"$work/expected.events"
}

# Compares the window with the headless picture of the events so far (named $1): the picture at
# screen size and at the window's factor, and white margins around it.
check() {
  local name=$1 small full margins
  "$vantrel" --headless --events "$work/expected.events" --png "$work/$name.expected.png" \
    >"$work/headless.out" 2>&1 || fail "$name: the headless runner failed: $(cat "$work/headless.out")"
  convert "$work/$name.expected.png" -sample "$((factor * 100))%" "$work/$name.expected-full.png"
  for _ in $(seq 20); do
    import -window "$window" "$work/$name.window.png"
    convert "$work/$name.window.png" -crop "$((240 * factor))x$((322 * factor))+$pic_x+$pic_y" \
      +repage "$work/$name.full.png"
    convert "$work/$name.full.png" -sample '240x322!' "$work/$name.png"
    small=$(differing "$work/$name.png" "$work/$name.expected.png")
    full=$(differing "$work/$name.full.png" "$work/$name.expected-full.png")
    margins=$(convert "$work/$name.window.png" -fill white -draw \
      "rectangle $pic_x,$pic_y $((pic_x + 240 * factor - 1)),$((pic_y + 322 * factor - 1))" \
      -format '%[fx:minima.r * minima.g * minima.b]' info:)
    [ "$small" = 0 ] && [ "$full" = 0 ] && [ "$margins" = 1 ] && {
      echo "ok: $name (${WIDTH}x$HEIGHT at ${factor}x)"
      return 0
    }
    sleep 0.1
  done
  fail "$name: $small screen pixels ($full window pixels) differ from the headless picture," \
    "margins white: $margins"
}

keep() {
  [ -n "$pictures" ] && cp "$work/$1.window.png" "$pictures/desktop-$2.png"
  return 0
}

cell_x() { echo $(($2 * 30 + 15)); }
cell_y() { echo $((26 + $1 * 30 + 15)); }

# A broken settings file: told once on stderr, and the window opens at the size that fits.
mkdir -p "$(dirname "$settings")"
printf 'scale: three\n' >"$settings"
start
grep -c . "$work/game.err" | grep -qx 1 && grep -q "^vantrel: ignoring $settings: " "$work/game.err" ||
  fail "the broken settings file was not told in one line: $(cat "$work/game.err")"
measure
windowed_w=$WIDTH
windowed_h=$HEIGHT
[ $((WIDTH % 240)) -eq 0 ] && [ $((WIDTH / 240 * 322)) -eq "$HEIGHT" ] ||
  fail "the window opened at ${WIDTH}x$HEIGHT, not a whole factor of 240x322"
echo "ok: the broken settings file is told in one line and ignored"
check start

# F11: the whole display, at the largest whole factor that fits (1280x1024: 3x, centred).
key F11
wait_size 1280 1024
[ "$factor" -eq 3 ] && [ "$pic_x" -eq 280 ] && [ "$pic_y" -eq 29 ] ||
  fail "full screen shows ${factor}x at $pic_x,$pic_y"
check full-screen
# Seed 1 deals a bottom row 5 5 2 5: tap the 2 here, the 5 beside it after leaving full screen.
tap "$(cell_x 7 2)" "$(cell_y 7 2)"
settle
check full-screen-tap
keep full-screen-tap fullscreen

key F11
wait_size "$windowed_w" "$windowed_h"
check windowed-again
tap "$(cell_x 7 3)" "$(cell_y 7 3)"
settle
check windowed-tap

# The window manager's own full-screen request, and Escape to leave. In the About box Escape is
# the box's (which is ended by its OK button alone), so the box and full screen both stay.
python3 "$here/fullscreen_request.py" "$window" on
wait_size 1280 1024
check wm-full-screen
key ctrl+a
echo "key CTRL+A" >>"$work/expected.events"
settle
check about-full-screen
key Escape
settle
measure
[ "$WIDTH" -eq 1280 ] && [ "$HEIGHT" -eq 1024 ] || fail "Escape in the About box left full screen"
check escape-in-about
tap 218 12 # the box's OK button, in the top bar
settle
check about-closed
key Escape
wait_size "$windowed_w" "$windowed_h"
check escape-leaves-full-screen

# Made 1x and closed: the next start opens at 1x; --scale still wins over the remembered factor.
xdotool windowsize "$window" 240 322
wait_size 240 322
check one-x
keep one-x 1x
quit
[ "$(cat "$settings")" = 'scale: three' ] || fail "the broken settings file was not left as it was"
[ "$(grep -c . "$work/game.err")" = 1 ] || fail "the program told more: $(cat "$work/game.err")"
echo "ok: the broken settings file is left as it was"
# Once it is gone, the window is remembered as it closes.
rm "$settings"
start
xdotool windowsize "$window" 240 322
wait_size 240 322
quit
grep -qx 'scale 1' "$settings" || fail "the settings file does not hold scale 1: $(cat "$settings")"
[ ! -s "$work/game.err" ] || fail "the program told something: $(cat "$work/game.err")"
start
measure
[ "$WIDTH" -eq 240 ] && [ "$HEIGHT" -eq 322 ] || fail "the next start opened at ${WIDTH}x$HEIGHT"
echo "ok: the next start opens at the remembered 1x"
quit
for scale in 2 3; do
  start --scale $scale
  measure
  [ "$factor" -eq $scale ] || fail "--scale $scale opened at ${WIDTH}x$HEIGHT"
  check scale-$scale
  keep scale-$scale ${scale}x
  quit
done
grep -qx 'scale 3' "$settings" || fail "the settings file does not hold scale 3: $(cat "$settings")"
echo "ok: --scale wins over the remembered factor"
