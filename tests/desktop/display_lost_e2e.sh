#!/usr/bin/env bash
# display_lost_e2e.sh VANTREL: the X server going away under the game (Xvfb ended), with the game
# idle and in the middle of a move. Each way the program says so and exits with 1, and first
# writes its outputs whole: the record replays headless to the same trace as the game's, and
# the window's settings are saved.
# Exits 77 (skipped) when Xvfb or xdotool are missing. KEEP_WORK=1 keeps the files.
set -euo pipefail

vantrel=${1:?usage: display_lost_e2e.sh VANTREL}
here=$(cd "$(dirname "$0")" && pwd)

source "$here/../../tools/lib/work.sh"
source "$here/../../tools/lib/display.sh"
needs "xvfb xdotool" Xvfb xdotool
work_folder
session_private
game_pid=
at_exit 'stop_pids $game_pid'
present_log=$work/present.log

frames() { wc -l <"$present_log"; }
# Root-window coordinates of board cell (row, col): 30-pixel cells below the 26-pixel top bar.
cell() { echo "mousemove $((X + $2 * 30 + 15)) $((Y + 26 + $1 * 30 + 15))"; }

# when: "idle" (the move has played out) or "moving" (its frames still coming).
for when in idle moving; do
  rm -rf "$XDG_CONFIG_HOME"
  display_start 1024x768
  : >"$present_log"
  VANTREL_PRESENT_LOG=$present_log "$vantrel" --seed 1 --scale 1 --frame-ms 50 \
    --record "$work/$when.events" --trace "$work/$when.jsonl" >"$work/game.out" 2>&1 &
  game_pid=$!
  wait_window '^Vantrel$' 'presented "$game_pid" "$present_log" "$work/game.out"'
  eval "$(xdotool getwindowgeometry --shell "$window")" # X Y
  settle_present "$present_log" 0.3
  # Seed 1 deals a bottom row 5 5 2 5: the 2, then the 5 beside it, make a run.
  # shellcheck disable=SC2046
  xdotool $(cell 7 2) mousedown 1 mouseup 1
  settle_present "$present_log" 0.3
  before=$(frames)
  # shellcheck disable=SC2046
  xdotool $(cell 7 3) mousedown 1 mouseup 1
  if [ "$when" = idle ]; then
    settle_present "$present_log" 0.5
  else
    until [ "$(frames)" -gt "$((before + 3))" ]; do sleep 0.01; done
  fi
  kill "$display_xvfb_pid"
  wait "$display_xvfb_pid" 2>/dev/null || true
  wait_gone "$game_pid" 30 || fail "$when: the program did not end when its display went away"
  status=0
  wait "$game_pid" || status=$?
  game_pid=
  [ "$status" -eq 1 ] || fail "$when: the program ended with $status, not 1: $(cat "$work/game.out")"
  grep -q "vantrel: the connection to the display was lost" "$work/game.out" ||
    fail "$when: the program did not say the display went away: $(cat "$work/game.out")"
  # The record is whole: it replays to the game's own trace.
  "$vantrel" --headless --events "$work/$when.events" --trace "$work/$when.replayed.jsonl" \
    >"$work/replay.out" 2>&1 || fail "$when: the record does not replay: $(cat "$work/replay.out")"
  [ -s "$work/$when.jsonl" ] || fail "$when: no trace was written"
  cmp -s "$work/$when.jsonl" "$work/$when.replayed.jsonl" ||
    fail "$when: the replay's trace differs: $(diff "$work/$when.jsonl" "$work/$when.replayed.jsonl" | head -n 5)"
  grep -qx 'scale 1' "$XDG_CONFIG_HOME/vantrel/window.conf" 2>/dev/null ||
    fail "$when: the window's settings were not saved"
  echo "ok: $when: exit 1, the record and trace whole, the settings saved"
done
