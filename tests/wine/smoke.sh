#!/usr/bin/env bash
# smoke.sh VANTREL.EXE SCREEN_READER: the Windows program under Wine on a private Xvfb display,
# played through real X input. It starts and shows its window with a 240 x 270 client area, its
# frame, caption and menu painted and "Point" within its box; a tap-tap swap scores; a stroke let
# go off the window's edge ends in the game (no swap by hovering after it); Ctrl+A opens
# the About box over the game's window and its Done button closes it; Tools -> Reset deals a new
# game; a second start, with another program's window over the game, brings the game to the
# front and ends with 0; Ctrl+Q ends the game with 0. The screen is read back against the
# program's own tile strip (SCREEN_READER). Exits 77 (skipped) without mingw-w64, Wine or X tools.
set -euo pipefail

exe=${1:-}
reader=${2:?usage: smoke.sh VANTREL.EXE SCREEN_READER}

lib=$(cd "$(dirname "$0")/../../tools/lib" && pwd)
source "$lib/work.sh"
source "$lib/display.sh"
source "$lib/wine.sh"
needs_windows_build "$exe"
needs "wine wine64 xvfb xdotool imagemagick" wine wineserver Xvfb xdotool import

screen_w=640
screen_h=480
work_folder
# A display of our own, then a prefix whose wineserver ends every program of it at exit (the
# game, the cover, the second start) before the display goes.
display_start ${screen_w}x$screen_h
wine_prefix windowed
echo "Wine prefix made in $(elapsed) s"

cp "$exe" "$work/vantrel.exe"
cd "$work"
(
  status=0
  wine vantrel.exe >game.log 2>&1 || status=$?
  echo "$status" >game.status
) &

still_running() {
  [ ! -e game.status ] || fail "the program ended at start with $(cat game.status)"
}
wait_window '^Vantrel$' still_running

# Reads the screen: sets origin_x origin_y (the client area's top-left), board (64 kinds),
# selected, score, move_a move_b. False when no board shows.
read_screen() {
  import -window root -depth 8 "rgb:shot.rgb"
  "$reader" shot.rgb $screen_w $screen_h >screen.txt 2>screen.err || return 1
  read -r _ origin_x origin_y < <(grep '^origin' screen.txt)
  board=$(grep '^board' screen.txt | cut -d' ' -f2-)
  read -r _ selected < <(grep '^selected' screen.txt)
  read -r _ score < <(grep '^score' screen.txt)
  read -r _ move_a move_b < <(grep '^move' screen.txt)
}

# Waits until `condition` (a shell test over what read_screen sets) holds on a settled screen:
# two reads in a row that agree.
wait_for() {
  local condition=$1 what=$2 last=
  for _ in $(seq 100); do
    if read_screen; then
      local now
      now=$(cat screen.txt)
      if [ "$now" = "$last" ] && eval "$condition"; then
        return 0
      fi
      last=$now
    fi
    sleep 0.1
  done
  fail "$what (last read: $(cat screen.txt screen.err 2>/dev/null | tr '\n' ' '))"
}

wait_for 'true' "the window shows no board"
eval "$(xdotool getwindowgeometry --shell "$window")" # X Y WIDTH HEIGHT: the whole window
# The frame is as wide on the right as on the left and as high at the bottom; with the caption
# and the menu above, the client area is what lies between.
border=$((origin_x - X))
client_w=$((WIDTH - 2 * border))
client_h=$((Y + HEIGHT - border - origin_y))
[ "$client_w" -eq 240 ] && [ "$client_h" -eq 270 ] ||
  fail "the client area is ${client_w}x$client_h, not 240x270 (window ${WIDTH}x$HEIGHT at $X,$Y)"
case " $board " in *" 0 "*) fail "the board has a cell with no gem: $board" ;; esac
[ "$score" = 0 ] && [ "$selected" = -1 ] || fail "a fresh game shows score $score, selection $selected"
echo "ok: the window shows a fresh game in a 240x270 client area ($(elapsed) s)"

# The frame, the caption and the menu above the client area are painted from the start (no
# other window has covered the game yet), and "Point" fits its 30 x 15 box: the box's first and
# last columns stay white.
rgb_mean() { convert -size ${screen_w}x$screen_h -depth 8 rgb:shot.rgb -crop "$1" -format '%[fx:mean]' info:; }
rgb_min() { convert -size ${screen_w}x$screen_h -depth 8 rgb:shot.rgb -crop "$1" -format '%[fx:minima]' info:; }
frame=$(rgb_mean "${WIDTH}x$((origin_y - Y))+$X+$Y")
awk -v m="$frame" 'BEGIN { exit !(m > 0.3) }' ||
  fail "the caption and the menu are not painted at start (mean brightness $frame)"
for column in 0 29; do
  edge=$(rgb_min "1x15+$((origin_x + column))+$((origin_y + 240))")
  [ "$edge" = 1 ] || fail "\"Point\" is wider than its box: column $column of the box is not white"
done
echo "ok: the frame, caption and menu are painted at start, and \"Point\" fits its box"

# Client pixels of the middle of a cell, on the root window.
cell_x() { echo $((origin_x + ($1 % 8) * 30 + 15)); }
cell_y() { echo $((origin_y + ($1 / 8) * 30 + 15)); }

[ "$move_a" -ge 0 ] || fail "the dealt board has no scoring swap"
a=$move_a
b=$move_b
xdotool mousemove "$(cell_x "$a")" "$(cell_y "$a")" click 1
wait_for '[ "$selected" = '"$a"' ]' "a tap on cell $a did not select it"
xdotool mousemove "$(cell_x "$b")" "$(cell_y "$b")" click 1
wait_for '[ "$score" -gt 0 ] && [ "$selected" = -1 ]' "the swap of cells $a and $b did not score"
echo "ok: a tap-tap swap of cells $a and $b scores $score"

# A gem pressed, dragged off the window's right edge and let go there: the window holds the
# mouse from the press, so the stroke ends in the game, and the pointer then moved over a
# neighbour that would score, with no button held, swaps nothing. A tap on the gem then drops
# its selection: the board and the score are as they were.
if [ "$move_a" -ge 0 ]; then a=$move_a b=$move_b; else a=0 b=1; fi
kept_board=$board
kept_score=$score
xdotool mousemove "$(cell_x "$a")" "$(cell_y "$a")" mousedown 1
wait_for '[ "$selected" = '"$a"' ]' "a press on cell $a did not select it"
xdotool mousemove $((X + WIDTH + 20)) "$(cell_y "$a")" mouseup 1
xdotool mousemove "$(cell_x "$b")" "$(cell_y "$b")"
xdotool mousemove "$(cell_x "$a")" "$(cell_y "$a")" click 1
wait_for '[ "$selected" = -1 ] || [ "$score" != "$kept_score" ]' \
  "the tap on cell $a after the stroke did not drop its selection"
[ "$board" = "$kept_board" ] && [ "$score" = "$kept_score" ] ||
  fail "the pointer over cell $b after a stroke let go off the window's edge swapped gems (score $kept_score, now $score)"
echo "ok: a stroke let go off the window's edge ends in the game: no swap by hovering"

# Ctrl+A opens the About box over the game, covering its window; its Done button ends it.
xdotool key ctrl+a
about=$(wait_window '^About Vantrel$' && echo "$window") || fail "Ctrl+A opened no About box"
sleep 0.3
eval "$(xdotool getwindowgeometry --shell --prefix ABOUT_ "$about")"
# The full-screen box covers the game's window, no more.
[ "$ABOUT_X" -eq "$X" ] && [ "$ABOUT_Y" -eq "$Y" ] && [ "$ABOUT_WIDTH" -eq "$WIDTH" ] &&
  [ "$ABOUT_HEIGHT" -eq "$HEIGHT" ] ||
  fail "the About box is ${ABOUT_WIDTH}x$ABOUT_HEIGHT at $ABOUT_X,$ABOUT_Y, the game ${WIDTH}x$HEIGHT at $X,$Y"
# Done is the button in the bottom right corner, 7 dialog units in from both edges.
xdotool mousemove $((ABOUT_X + ABOUT_WIDTH - 45)) $((ABOUT_Y + ABOUT_HEIGHT - 22)) click 1
wait_no_window '^About Vantrel$' || fail "Done did not close the About box"
wait_for '[ "$score" -gt 0 ]' "the game did not come back after the About box"
echo "ok: Ctrl+A shows the About box over the game's window and Done closes it"

# Tools in the menu bar above the client area, then Reset, the second item of its popup.
xdotool mousemove $((origin_x + 15)) $((origin_y - 8)) click 1
popup=
for _ in $(seq 50); do
  for w in $(xdotool search --classname '^vantrel.exe$' 2>/dev/null || true); do
    [ "$w" = "$window" ] && continue
    eval "$(xdotool getwindowgeometry --shell --prefix MENU_ "$w")"
    if [ "$MENU_HEIGHT" -gt 20 ] && [ "$MENU_Y" -ge "$Y" ] && [ "$MENU_Y" -le "$origin_y" ]; then
      popup=$w
    fi
  done
  [ -n "$popup" ] && break
  sleep 0.1
done
[ -n "$popup" ] || fail "Tools opened no menu"
# About, Reset, a separator and Exit: Reset's middle lies 27/63 of the way down.
xdotool mousemove $((MENU_X + MENU_WIDTH / 2)) $((MENU_Y + MENU_HEIGHT * 27 / 63)) click 1
wait_for '[ "$score" = 0 ] && [ "$selected" = -1 ]' "Tools -> Reset did not start a new game"
# shellcheck disable=SC2034 # read by the condition of a wait_for below
reset_board=$board
echo "ok: Tools -> Reset deals a new game"

# Another program's window over the game, then a second start.
(wine notepad >notepad.log 2>&1 &)
for _ in $(seq 100); do
  xdotool search --name 'Notepad' >/dev/null 2>&1 && ! read_screen && break
  sleep 0.1
done
read_screen && fail "the cover window does not cover the game"
second_status=0
timeout 30 wine vantrel.exe >second.log 2>&1 || second_status=$?
[ "$second_status" -eq 0 ] || fail "the second start ended with $second_status"
[ "$(xdotool search --name '^Vantrel$' | wc -l)" -eq 1 ] || fail "the second start made a window"
wait_for '[ "$board" = "$reset_board" ]' "the second start did not bring the game to the front"
echo "ok: a second start brings the game to the front and ends with 0"

# Ctrl+Q, typed to the game. Wine's own request for the keyboard, made in the game's process for
# the second start, may come after the cover's and lose at the X server, so the focus is put on
# the game's window first, as a click on it would.
xdotool windowfocus --sync "$window"
xdotool key ctrl+q
for _ in $(seq 100); do
  [ -e game.status ] && break
  sleep 0.1
done
[ -e game.status ] ||
  fail "Ctrl+Q did not end the program (focus on X window $(xdotool getwindowfocus 2>&1), the game's is $window)"
[ "$(cat game.status)" = 0 ] || fail "the program ended with $(cat game.status) after Ctrl+Q"
echo "ok: Ctrl+Q ends the program with 0 ($(elapsed) s in all)"
