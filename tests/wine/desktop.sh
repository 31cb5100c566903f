#!/usr/bin/env bash
# desktop.sh VANTREL.EXE SHOTS: the Windows program inside a Wine virtual desktop (explorer
# /desktop=...), as a player would use it: tools/windows_shots.sh --desktop starts it, checks
# that its frame is painted at start, opens the About box over a selected gem and closes it with
# Done, taking its pictures into a scratch folder. Exits 77 (skipped) without mingw-w64, Wine or
# X tools.
set -euo pipefail

exe=${1:-}
shots=${2:?usage: desktop.sh VANTREL.EXE SHOTS}
lib=$(cd "$(dirname "$0")/../../tools/lib" && pwd)
source "$lib/work.sh"
source "$lib/wine.sh"
needs_windows_build "$exe"
needs "wine wine64 xvfb xdotool imagemagick" wine wineserver Xvfb xdotool import convert
work_folder
out=$work/shots
bash "$shots" --desktop --exe "$exe" --out "$out"
for name in start about closed; do
  [ -s "$out/windows-desktop-$name.png" ] || fail "no picture $name"
done
echo "ok: inside a virtual desktop the game starts painted, shows the About box and closes it"
