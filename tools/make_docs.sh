#!/usr/bin/env bash
# make_docs.sh: remakes docs/board.png (a dealt board with its status row, at 2x) with the
# program's own drawing: a headless run that plays nothing, its first frame, enlarged.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
source tools/lib/work.sh
cmake --build "$build" --target vantrel >/dev/null
work_folder
printf 'seed 2026\n' >"$work/events.txt"
"$build/app/vantrel" --headless --events "$work/events.txt" --frames "$work/frames"
convert "$work/frames/000001.png" -filter point -resize 200% docs/board.png
echo "wrote docs/board.png"
