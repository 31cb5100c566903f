#!/usr/bin/env bash
# windows_shots.sh: screenshots of the Windows build under Wine, in its Windows-like mode
# (Managed=N: Wine frames, stacks and activates its windows itself) on a private Xvfb display,
# played through real X input: the game at start, with a gem selected and the About box up, and
# after Done has closed the box. Each is the game window's area, written as PNG. Fails when the
# window, the box or the painted frame does not show, or Done does not close the box.
#   tools/windows_shots.sh [--desktop] [--exe VANTREL.EXE] [--out DIR]
# --desktop runs the game inside a Wine virtual desktop (explorer /desktop=...) instead; the
# pictures are then named windows-desktop-*.png. Without --exe the program is built first
# (tools/windows.sh). Writes DIR/windows-start.png, windows-about.png and windows-closed.png
# (DIR defaults to docs/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exe=
out=$root/docs
desktop=0

usage() { sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//' >&2; }
while [ $# -gt 0 ]; do
  case "$1" in
    --desktop) desktop=1 ;;
    --exe)
      [ $# -ge 2 ] || { echo "windows_shots.sh: --exe needs a file" >&2; exit 2; }
      exe=$2
      shift
      ;;
    --out)
      [ $# -ge 2 ] || { echo "windows_shots.sh: --out needs a folder" >&2; exit 2; }
      out=$2
      shift
      ;;
    -h | --help) usage; exit 0 ;;
    *) echo "windows_shots.sh: unknown argument '$1'" >&2; usage; exit 2 ;;
  esac
  shift
done
for tool in wine wineserver Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || {
    echo "windows_shots.sh: $tool is missing (Debian packages: wine wine64 xvfb xdotool imagemagick)" >&2
    exit 1
  }
done
[ -n "$exe" ] || exe=$("$root/tools/windows.sh")
[ -f "$exe" ] || { echo "windows_shots.sh: no program at $exe" >&2; exit 1; }
mkdir -p "$out"
out=$(cd "$out" && pwd)
prefix=windows
[ "$desktop" -eq 0 ] || prefix=windows-desktop

screen_w=320
screen_h=360
work=$(mktemp -d)
export WINEPREFIX=$work/prefix
# Wine keeps its server's socket folder under TMPDIR: inside the work folder, it goes with it.
export TMPDIR=$work/tmp
mkdir -p "$TMPDIR"
export WINEDLLOVERRIDES="mscoree,mshtml=" # no prompts for Mono or Gecko
export WINEDEBUG=-all
export XDG_CACHE_HOME=$work/cache
xvfb_pid=
cleanup() {
  wineserver -k 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "windows_shots.sh: $*" >&2
  exit 1
}

# A display of our own, picked free by the server.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 ${screen_w}x${screen_h}x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
DISPLAY=:$(head -n1 "$work/display")
export DISPLAY

wineboot --init >"$work/wineboot.log" 2>&1 || fail "wineboot failed: $(tail -n 5 "$work/wineboot.log")"
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >"$work/reg.log" 2>&1 ||
  fail "cannot set the X11 driver: $(cat "$work/reg.log")"
wineserver -w

cp "$exe" "$work/vantrel.exe"
cd "$work"
if [ "$desktop" -eq 1 ]; then
  (wine explorer /desktop=vantrel,${screen_w}x$screen_h vantrel.exe >game.log 2>&1 &)
else
  (wine vantrel.exe >game.log 2>&1 &)
fi

find_window() { xdotool search --name "$1" 2>/dev/null | head -n1 || true; }
window=
for _ in $(seq 200); do
  window=$(find_window '^Vantrel$')
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no window titled Vantrel appeared"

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

eval "$(xdotool getwindowgeometry --shell "$window")" # X Y WIDTH HEIGHT: the whole window
# The client area (240 x 270) sits at the bottom of the frame, as far from its sides as from
# the bottom edge.
border=$(((WIDTH - 240) / 2))
client_x=$((X + border))
client_y=$((Y + HEIGHT - border - 270))
shot() {
  settle
  convert -size ${screen_w}x$screen_h -depth 8 rgb:screen.rgb \
    -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage "$out/$prefix-$1.png"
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
about=
for _ in $(seq 100); do
  about=$(find_window '^About Vantrel$')
  [ -n "$about" ] && break
  sleep 0.1
done
[ -n "$about" ] || fail "Ctrl+A opened no About box"
shot about
# Done sits in the box's bottom right corner: the first button found there is pressed.
eval "$(xdotool getwindowgeometry --shell --prefix ABOUT_ "$about")"
xdotool mousemove $((ABOUT_X + ABOUT_WIDTH - 30)) $((ABOUT_Y + ABOUT_HEIGHT - 17)) click 1
for _ in $(seq 100); do
  [ -z "$(find_window '^About Vantrel$')" ] && break
  sleep 0.1
done
[ -z "$(find_window '^About Vantrel$')" ] || fail "Done did not close the About box"
xdotool mousemove $((X + WIDTH + 20)) $((Y + 10)) # the pointer off the game
shot closed
