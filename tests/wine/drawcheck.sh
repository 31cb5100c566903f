#!/usr/bin/env bash
# drawcheck.sh VANTREL DRAWCHECK DRAWCHECK.EXE COMPARE SOURCE_DIR: our drawing layer against
# Wine's. Plays every game of SOURCE_DIR/games headless with --trace, draws each traced state with
# the real painters over our platform (DRAWCHECK) and over Wine's (DRAWCHECK.EXE, null graphics
# driver, private prefix), then the hand-made states of edge_states.jsonl, and compares the back
# buffers frame by frame outside the two text labels. Exits 77 (skipped) without mingw-w64 or Wine.
set -euo pipefail

vantrel=${1:?usage: drawcheck.sh VANTREL DRAWCHECK DRAWCHECK.EXE COMPARE SOURCE_DIR}
drawcheck=$2
drawcheck_exe=$3
compare=$4
source_dir=$5

lib=$(cd "$(dirname "$0")/../../tools/lib" && pwd)
source "$lib/work.sh"
source "$lib/wine.sh"
needs_windows_build "$drawcheck_exe"
needs "wine wine64" wine wineserver

work_folder
wine_prefix null
echo "Wine prefix made in $(elapsed) s"

cp "$drawcheck_exe" "$work/drawcheck.exe"
cd "$work" # Wine gets paths relative to here, which it maps through its Z: drive

# Draws trace $1 both ways and compares; $2 names it in messages.
check_trace() {
  local trace=$1 name=$2
  cp "$trace" trace.jsonl
  "$drawcheck" trace.jsonl ours.rgb >ours.log 2>&1 || fail "$name: drawcheck: $(cat ours.log)"
  wine drawcheck.exe trace.jsonl wine.rgb >wine.log 2>&1 ||
    fail "$name: drawcheck.exe under Wine: $(tr -d '\r' <wine.log)"
  if ! "$compare" ours.rgb wine.rgb >compare.log 2>&1; then
    cat compare.log
    fail "$name: our drawing layer and Wine's disagree"
  fi
  echo "ok: $name: $(tr -d '\r' <compare.log)"
  rm -f ours.rgb wine.rgb
}

# The drawing check must draw what the program itself draws: over our platform, its frames of
# the first game are the runner's own frames, labels included (read with ImageMagick, if there).
first_game_matches_runner() {
  local events=$1 name=$2
  command -v convert >/dev/null || {
    echo "note: ImageMagick is missing; $name is not compared with the runner's own frames"
    return 0
  }
  "$vantrel" --headless --events "$events" --trace runner.jsonl --frames frames >run.log 2>&1 ||
    fail "$name: the headless runner failed: $(cat run.log)"
  "$drawcheck" runner.jsonl ours.rgb >ours.log 2>&1 || fail "$name: drawcheck: $(cat ours.log)"
  convert frames/*.png -depth 8 rgb:runner.rgb # one after another, in the names' order
  cmp -s ours.rgb runner.rgb || fail "$name: the drawing check does not draw the runner's frames"
  echo "ok: $name: the drawing check draws the runner's own frames"
  rm -rf frames runner.rgb ours.rgb
}

games=0
for events in "$source_dir"/games/*.events; do
  name=$(basename "$events" .events)
  [ "$games" -eq 0 ] && first_game_matches_runner "$events" "$name"
  "$vantrel" --headless --events "$events" --trace "$name.jsonl" >run.log 2>&1 ||
    fail "$name: the headless runner failed: $(cat run.log)"
  check_trace "$name.jsonl" "$name"
  games=$((games + 1))
done
[ "$games" -ge 1 ] || fail "no games in $source_dir/games"
check_trace "$source_dir/edge_states.jsonl" edge_states

echo "All compared; $(elapsed) s in all"
