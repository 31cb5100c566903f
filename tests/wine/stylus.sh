#!/usr/bin/env bash
# stylus.sh STYLUS_CHECK.EXE: the Windows layer's hold on the stylus against Wine's window system
# (stylus_check.cpp, the null graphics driver, a private prefix): however a stroke ends, the held
# window's last pen message is one WM_LBUTTONUP at the stroke's last point. Exits 77 (skipped)
# without mingw-w64 or Wine.
set -euo pipefail
exe=${1:-}
lib=$(cd "$(dirname "$0")/../../tools/lib" && pwd)
source "$lib/work.sh"
source "$lib/wine.sh"
needs_windows_build "$exe"
needs "wine wine64" wine wineserver
exe=$(realpath "$exe")

work_folder
wine_prefix null
echo "Wine prefix made in $(elapsed) s"
cp "$exe" "$work/stylus_check.exe"
cd "$work"
status=0
timeout 120 wine stylus_check.exe >check.log 2>&1 || status=$?
tr -d '\r' <check.log
[ "$status" -eq 0 ] || fail "the stylus check failed under Wine (exit $status)"
echo "All cases alike; $(elapsed) s in all"
