#!/usr/bin/env bash
# close_backlog_e2e.sh VANTREL: a close that comes behind a backlog of taps, in a real X window
# (Xvfb) through real X input (xdotool). While one move plays, 200 taps land on two neighbouring
# gems, then the program is closed, each of three ways: SIGTERM, the window manager's close
# (WM_DELETE_WINDOW, as its close button sends it) and Ctrl+Q typed. The system's close goes
# ahead of the backlog: the program ends once the move under way has played, so it shows no
# more frames than that move has. Ctrl+Q is the game's own key and comes in its turn, after the
# few taps the queue keeps (two moves' worth). Each way ends with 0.
# Exits 77 (skipped) when Xvfb, xdotool or python3 are missing. KEEP_WORK=1 keeps the logs.
set -euo pipefail

vantrel=${1:?usage: close_backlog_e2e.sh VANTREL}
here=$(cd "$(dirname "$0")" && pwd)

source "$here/../../tools/lib/work.sh"
source "$here/../../tools/lib/display.sh"
needs "xvfb xdotool python3" Xvfb xdotool python3
work_folder
display_start 1024x768
session_private
game_pid=
at_exit 'stop_pids $game_pid'

# Each frame held 50 ms: a move lasts long enough for the backlog to pile up.
frame_ms=50
present_log=$work/present.log

start() {
  : >"$present_log"
  VANTREL_PRESENT_LOG=$present_log "$vantrel" --seed 1 --scale 1 --frame-ms $frame_ms \
    >"$work/game.out" 2>&1 &
  game_pid=$!
  wait_window '^Vantrel$' 'presented "$game_pid" "$present_log" "$work/game.out"'
  eval "$(xdotool getwindowgeometry --shell "$window")" # X Y
  settle_present "$present_log" 0.3
}

frames() { wc -l <"$present_log"; }

# Root-window coordinates of board cell (row, col): 30-pixel cells below the 26-pixel top bar.
cell() { echo "mousemove $((X + $2 * 30 + 15)) $((Y + 26 + $1 * 30 + 15))"; }

# Seed 1 deals a bottom row 5 5 2 5: tapping the 2 and then the 5 beside it makes a run, and
# the move that follows (its slide, the run's clearing, the fall and any cascade) plays. Waits
# for the move's first frames.
move() {
  local before
  # shellcheck disable=SC2046
  xdotool $(cell 7 2) mousedown 1 mouseup 1
  settle_present "$present_log" 0.3
  before=$(frames)
  # shellcheck disable=SC2046
  xdotool $(cell 7 3) mousedown 1 mouseup 1
  for _ in $(seq 200); do
    [ "$(frames)" -gt "$((before + 1))" ] && return 0
    sleep 0.01
  done
  fail "the move did not start"
}

# One move from start to end, alone: the frames it shows.
start
base=$(frames)
move
settle_present "$present_log" 0.5
move_frames=$(($(frames) - base))
key_quit() { xdotool key ctrl+q; } # to the focused window, as a player types it
key_quit
wait_gone "$game_pid" 20 || fail "Ctrl+Q did not end the program"
wait "$game_pid" || fail "the program ended with $? after Ctrl+Q"
game_pid=
echo "one move shows $move_frames frames"

# way: what closes; most: how many frames may show after the close.
close_with() {
  case "$1" in
    signal) kill -TERM "$game_pid" ;;
    window-manager) python3 "$here/close_window.py" "$window" ;;
    ctrl+q) key_quit ;;
  esac
}
for row in "signal $move_frames" "window-manager $move_frames" "ctrl+q $((3 * move_frames))"; do
  read -r way most <<<"$row"
  start
  # 200 taps on the top row's first two gems, in one burst of X input.
  backlog=()
  for _ in $(seq 100); do
    # shellcheck disable=SC2207
    backlog+=($(cell 0 0) mousedown 1 mouseup 1 $(cell 0 1) mousedown 1 mouseup 1)
  done
  move
  xdotool "${backlog[@]}"
  # Two frames later the host has taken the burst from the X server into the game's queue (it
  # reads its input while it holds each frame), so the close comes behind it, as it did for
  # the player.
  burst=$(frames)
  until [ "$(frames)" -ge "$((burst + 2))" ]; do
    kill -0 "$game_pid" 2>/dev/null || fail "$way: the program ended during the move"
    sleep 0.01
  done
  at_close=$(frames)
  closed_at=$(date +%s%N)
  close_with "$way"
  wait_gone "$game_pid" 60 || fail "$way: the program did not end within 60 s of the close"
  status=0
  wait "$game_pid" || status=$?
  game_pid=
  took_ms=$((($(date +%s%N) - closed_at) / 1000000))
  [ "$status" -eq 0 ] || fail "$way: the program ended with $status: $(cat "$work/game.out")"
  after=$(($(frames) - at_close))
  [ "$after" -le "$most" ] ||
    fail "$way: $after frames showed after the close, more than $most: the close waited behind the taps"
  echo "ok: $way after 200 taps: ended ${took_ms} ms later, $after frames after the close (at most $most)"
done
