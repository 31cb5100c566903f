#!/usr/bin/env bash
# starts.sh VANTREL.EXE: the Windows program started twice at once, then ten times at once, under
# Wine on a private Xvfb display: each time exactly one window, the other starts end with 0, and
# the one left ends with 0 on Ctrl+Q. Exits 77 (skipped) without mingw-w64, Wine or X tools.
set -euo pipefail

exe=${1:-}
lib=$(cd "$(dirname "$0")/../../tools/lib" && pwd)
source "$lib/work.sh"
source "$lib/display.sh"
source "$lib/wine.sh"
needs_windows_build "$exe"
needs "wine wine64 xvfb xdotool" wine wineserver Xvfb xdotool flock

work_folder
display_start 800x600
wine_prefix windowed
cp "$exe" "$work/vantrel.exe"
cd "$work"

windows() { count_windows '^Vantrel$' --onlyvisible; }
ended() {
  local f n=0
  for f in ./*.status; do [ -e "$f" ] && n=$((n + 1)); done
  echo "$n"
}

for starts in 2 10; do
  # Each start waits for a shared lock on the gate while this script holds it alone; letting go
  # lets them all go at once.
  exec 4>gate
  flock -x 4
  for i in $(seq "$starts"); do
    rm -f "$i.status"
    (
      flock -s gate true
      status=0
      wine vantrel.exe >"$i.log" 2>&1 4>&- || status=$?
      echo "$status" >"$i.status"
    ) 4>&- &
  done
  sleep 0.5 # every start is at the gate
  exec 4>&-
  # All but one end by themselves, with 0.
  for _ in $(seq 600); do
    ended=$(ended)
    [ "$ended" -ge $((starts - 1)) ] && break
    sleep 0.05
  done
  [ "$ended" -eq $((starts - 1)) ] ||
    fail "$starts at once: $ended ended by themselves, $(windows) windows"
  for f in ./*.status; do
    [ "$(cat "$f")" = 0 ] || fail "$starts at once: a second start ended with $(cat "$f")"
  done
  one_window '^Vantrel$' "$starts at once" --onlyvisible
  window=$(find_window '^Vantrel$' --onlyvisible)
  xdotool windowfocus --sync "$window"
  xdotool key ctrl+q
  for _ in $(seq 400); do
    [ "$(ended)" -eq "$starts" ] && break
    sleep 0.05
  done
  for f in ./*.status; do
    [ "$(cat "$f")" = 0 ] || fail "$starts at once: a start ended with $(cat "$f")"
  done
  rm -f ./*.status
  echo "ok: $starts starts at once leave one window"
done
