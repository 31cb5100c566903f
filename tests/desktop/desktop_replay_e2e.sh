#!/usr/bin/env bash
# desktop_replay_e2e.sh VANTREL: an events file played in a real X window (Xvfb, xdotool): the
# window's trace of the script is the headless runner's, line for line, although the player
# clicks and types into the window while it plays; once the script is over the player's taps
# and keys are the game's again (traced after it). Exits 77 (skipped) when Xvfb or xdotool are
# missing.
set -euo pipefail

vantrel=${1:?usage: desktop_replay_e2e.sh VANTREL}
here=$(cd "$(dirname "$0")" && pwd)

source "$here/../../tools/lib/work.sh"
source "$here/../../tools/lib/display.sh"
needs "xvfb xdotool" Xvfb xdotool
work_folder
display_start 1280x1024
session_private
game_pid=
at_exit 'stop_pids $game_pid'

# Six moves of the long game, without its close.
bash "$here/../../tools/long_game.sh" 6 | grep -v '^close' >"$work/game.txt"
"$vantrel" --headless --events "$work/game.txt" --trace "$work/expected.jsonl"

present_log=$work/present.log
: >"$present_log"
VANTREL_PRESENT_LOG=$present_log "$vantrel" --scale 1 --events "$work/game.txt" \
  --trace "$work/window.jsonl" >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
wait_window '^Vantrel$' 'presented "$game_pid" "$present_log" "$work/game.err"' --onlyvisible
# The player's taps and keys while the script plays: none of them may reach the game.
for x in 20 50 80 110; do
  xdotool mousemove --window "$window" "$x" 60 click 1 key n 2>/dev/null || true
done
settle_present "$present_log" 1
[ "$(wc -l <"$present_log")" -gt 60 ] || fail "the script was not played at the game's pace"
# Over: a tap on a gem is the player's.
xdotool mousemove --window "$window" 45 60 click 1
settle_present "$present_log"
for _ in $(seq 3); do
  xdotool windowfocus --sync "$window" key ctrl+q 2>/dev/null || true
  wait_gone "$game_pid" 3 && break
done
status=0
wait "$game_pid" || status=$?
game_pid=
[ "$status" -eq 0 ] || fail "the program ended with $status: $(cat "$work/game.err")"

lines=$(wc -l <"$work/expected.jsonl")
head -n "$lines" "$work/window.jsonl" | cmp -s - "$work/expected.jsonl" ||
  fail "the window's trace of the script is not the headless runner's"
tail -n +"$((lines + 1))" "$work/window.jsonl" >"$work/after.jsonl"
grep -q '"event":"pen","action":"down"' "$work/after.jsonl" ||
  fail "the player's tap after the script was not taken"
tail -n1 "$work/after.jsonl" | grep -q '"key":"CTRL+Q"' || fail "Ctrl+Q was not the last input"
echo "desktop_replay_e2e: the script played as headless, the player's input taken after it"
