#!/usr/bin/env bash
# windows_shots.sh: screenshots of the Windows build under Wine, in its Windows-like mode
# (Managed=N: Wine frames, stacks and activates its windows itself) on a private Xvfb display,
# played through real X input: the game at start, with a gem selected and the About box up, and
# after OK has closed the box. Each is the game window's area, written as PNG. Fails when the
# window, the box or the painted frame does not show, or OK does not close the box.
#   tools/windows_shots.sh [--docs | --out DIR] [--desktop] [--exe VANTREL.EXE]
# Writes windows-start.png, windows-about.png and windows-closed.png into out/windows-shots/,
# into DIR with --out, or over the pictures of docs/ with --docs. Without --exe it builds
# (tools/windows.sh) and runs vantrel_seeded.exe, the program with its seed fixed, so every run
# deals the same board and takes the same pictures. --desktop runs the game inside a Wine virtual
# desktop (explorer /desktop=...) instead; the pictures are then named windows-desktop-*.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
fail_prefix="windows_shots.sh: "
source "$root/tools/lib/args.sh"
source "$root/tools/lib/work.sh"
source "$root/tools/lib/display.sh"
source "$root/tools/lib/wine.sh"
exe=
out=$root/out/windows-shots
desktop=0

usage() { sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//' >&2; }
while [ $# -gt 0 ]; do
  case "$1" in
    --desktop) desktop=1 ;;
    --exe) option_value exe "a file" "$@"; shift ;;
    --docs) out=$root/docs ;;
    --out) option_value out "a folder" "$@"; shift ;;
    -h | --help) usage; exit 0 ;;
    *) unknown_argument "$1" ;;
  esac
  shift
done
for tool in wine wineserver Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || {
    echo "windows_shots.sh: $tool is missing (Debian packages: wine wine64 xvfb xdotool imagemagick)" >&2
    exit 1
  }
done
if [ -z "$exe" ]; then
  exe=$("$root/tools/windows.sh")
  cmake --build "$(dirname "$exe")" --target vantrel_seeded >&2
  exe=$(dirname "$exe")/vantrel_seeded.exe
fi
[ -f "$exe" ] || { echo "windows_shots.sh: no program at $exe" >&2; exit 1; }
mkdir -p "$out"
out=$(cd "$out" && pwd)
prefix=windows
[ "$desktop" -eq 0 ] || prefix=windows-desktop

screen_w=320
screen_h=360
work_folder
display_start ${screen_w}x$screen_h
wine_prefix windowed

cp "$exe" "$work/vantrel.exe"
cd "$work"
if [ "$desktop" -eq 1 ]; then
  (wine explorer /desktop=vantrel,${screen_w}x$screen_h vantrel.exe >game.log 2>&1 &)
else
  (wine vantrel.exe >game.log 2>&1 &)
fi

wait_window '^Vantrel$'

# The screen once it has settled: two reads in a row that agree.
settle() {
  local last=
  for _ in $(seq 50); do
    import -window root -depth 8 rgb:screen.rgb
    local now
    now=$(md5sum <screen.rgb)
    [ "$now" = "$last" ] && return 0
    last=$now
    sleep 0.2
  done
  fail "the screen did not settle"
}

# X Y WIDTH HEIGHT: the whole window, once it has stopped moving (the start-up moves it just
# after showing it, which a read can come before).
for _ in $(seq 20); do
  place=$(xdotool getwindowgeometry --shell "$window")
  settle
  [ "$place" = "$(xdotool getwindowgeometry --shell "$window")" ] && break
done
eval "$place"
# The client area (240 x 270) sits at the bottom of the frame, as far from its sides as from
# the bottom edge.
border=$(((WIDTH - 240) / 2))
client_x=$((X + border))
client_y=$((Y + HEIGHT - border - 270))
shot() {
  settle
  convert -size ${screen_w}x$screen_h -depth 8 rgb:screen.rgb \
    -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage -strip -define png:exclude-chunk=date,time \
    "$out/$prefix-$1.png" # no time in the file: the same picture is the same bytes
  echo "$out/$prefix-$1.png"
}

shot start
# The frame, caption and menu above the client area are painted from the start.
frame=$(convert "$out/$prefix-start.png" -crop "${WIDTH}x$((client_y - Y))+0+0" -format '%[fx:mean]' info:)
awk -v m="$frame" 'BEGIN { exit !(m > 0.3) }' ||
  fail "the caption and the menu are not painted at start (mean brightness $frame)"
# A gem selected (drawn inverted), then Ctrl+A over it.
xdotool mousemove $((client_x + 105)) $((client_y + 75)) click 1
sleep 0.3
xdotool key ctrl+a
about=$(wait_window '^About Vantrel$' && echo "$window") || fail "Ctrl+A opened no About box"
shot about
# OK sits in the box's bottom right corner: the first button found there is pressed.
eval "$(xdotool getwindowgeometry --shell --prefix ABOUT_ "$about")"
xdotool mousemove $((ABOUT_X + ABOUT_WIDTH - 30)) $((ABOUT_Y + ABOUT_HEIGHT - 17)) click 1
wait_no_window '^About Vantrel$' || fail "OK did not close the About box"
xdotool mousemove $((X + WIDTH + 20)) $((Y + 10)) # the pointer off the game
shot closed
