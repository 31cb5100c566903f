#!/usr/bin/env bash
# desktop.sh VANTREL.EXE SHOTS: the Windows program inside a Wine virtual desktop (explorer
# /desktop=...), as a player would use it: tools/windows_shots.sh --desktop starts it, checks
# that its frame is painted at start, opens the About box over a selected gem and closes it with
# Done, taking its pictures into a scratch folder. Exits 77 (skipped) without mingw-w64, Wine or
# X tools.
set -euo pipefail

exe=${1:-}
shots=${2:?usage: desktop.sh VANTREL.EXE SHOTS}
if [ -z "$exe" ] || [ ! -f "$exe" ]; then
  echo "SKIPPED: no Windows build (install Debian's g++-mingw-w64-x86-64 and configure again)"
  exit 77
fi
for tool in wine wineserver Xvfb xdotool import convert; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is missing (Debian packages: wine wine64 xvfb xdotool imagemagick)"
    exit 77
  fi
done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
bash "$shots" --desktop --exe "$exe" --out "$out"
for name in start about closed; do
  [ -s "$out/windows-desktop-$name.png" ] || { echo "FAIL: no picture $name" >&2; exit 1; }
done
echo "ok: inside a virtual desktop the game starts painted, shows the About box and closes it"
