#!/usr/bin/env bash
# readme_example_test.sh SOURCE_DIR VANTREL: runs the README's headless example as it stands (its
# build line left out and the program path swapped for the built one, from an empty folder): its
# outputs land in a temporary folder and nowhere else, the move scores, the score it prints is
# the last one traced, and the README states the score the run ends with.
set -euo pipefail
source_dir=${1:?usage: readme_example_test.sh SOURCE_DIR VANTREL}
vantrel=${2:?usage: readme_example_test.sh SOURCE_DIR VANTREL}
source "$(dirname "$0")/../../tools/lib/work.sh"
work_folder

# The first sh block after the "### Headless" heading.
awk '/^### Headless/ { on = 1 } on && /^```sh$/ { grab = 1; next } grab && /^```$/ { exit }
     grab { print }' "$source_dir/README.md" >"$work/example.sh"
grep -q 'build/app/vantrel --headless' "$work/example.sh" ||
  fail "no headless example in the README: $(cat "$work/example.sh")"
grep -q '^tools/play.sh ' "$work/example.sh" || fail "the example's first line does not build"
sed -i -e '/^tools\/play.sh /d' -e "s|build/app/vantrel|$vantrel|" "$work/example.sh"

# work_folder's TMPDIR is $work/tmp.
mkdir "$work/cwd"
(cd "$work/cwd" && bash -euo pipefail "$work/example.sh") >"$work/run.log" 2>&1 ||
  fail "the example failed: $(cat "$work/run.log")"
[ -z "$(ls -A "$work/cwd")" ] || fail "the example wrote into the current folder: $(ls "$work/cwd")"

out=$(find "$work/tmp" -name game.png -printf '%h\n' | head -n1)
[ -n "$out" ] || fail "the example wrote no game.png under \$TMPDIR"
for f in game.txt game.png game.jsonl; do
  [ -s "$out/$f" ] || fail "no $f in the example's folder"
done
read -r w h < <(od -An -tu1 -j16 -N8 "$out/game.png" |
  awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }')
[ "$w x $h" = "240 x 322" ] || fail "game.png is $w x $h, not the whole 240 x 322 screen"

score=$(grep -o '"score":[0-9]*' "$out/game.jsonl" | tail -n1 | cut -d: -f2)
[ "${score:-0}" -gt 0 ] || fail "the example's move does not score"
grep -qx "\"score\":$score" "$work/run.log" ||
  fail "the example does not print the score of its last frame, $score: $(cat "$work/run.log")"
grep -q "score of $score\b" "$source_dir/README.md" ||
  fail "the README does not say the example ends with a score of $score"
echo "ok: the README's example scores $score, its outputs in $out"
