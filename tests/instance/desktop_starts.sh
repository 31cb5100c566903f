#!/usr/bin/env bash
# desktop_starts.sh VANTREL: twenty desktop starts at once, under a private Xvfb, leave exactly
# one window; the other nineteen end with 0, and the one left closes with 0 on SIGTERM. Three
# trials. Then starts that spell the display another way (unix:N, :N.0) find the window of one
# started on :N. Exits 77 (skipped) without Xvfb and xdotool.
set -euo pipefail

vantrel=${1:?usage: desktop_starts.sh VANTREL}
lib=$(cd "$(dirname "$0")/../../tools/lib" && pwd)
source "$lib/work.sh"
source "$lib/display.sh"
needs "xvfb xdotool" Xvfb xdotool flock
work_folder
display_start 1024x768
session_private
pids=()
at_exit 'stop_pids "${pids[@]}"'

windows() { count_windows '^Vantrel$'; }

for trial in 1 2 3; do
  # Each start waits for a shared lock on the gate while this script holds it alone; letting go
  # lets all twenty go at once.
  gate=$work/gate
  exec 4>"$gate"
  flock -x 4
  pids=()
  for i in $(seq 20); do
    (flock -s "$gate" true; exec "$vantrel" --scale 1 --frame-ms 0) >"$work/$i.out" 2>&1 4>&- &
    pids+=($!)
  done
  sleep 0.2 # every start is at the gate
  exec 4>&-
  # Nineteen end by themselves, with 0 and nothing said.
  ended=0
  winner=
  for _ in $(seq 400); do
    ended=0
    winner=
    for i in "${!pids[@]}"; do
      if kill -0 "${pids[$i]}" 2>/dev/null; then
        winner=$i
      else
        ended=$((ended + 1))
      fi
    done
    [ "$ended" -ge 19 ] && break
    sleep 0.05
  done
  [ "$ended" -eq 19 ] || fail "trial $trial: $((20 - ended)) starts still run"
  for i in "${!pids[@]}"; do
    [ "$i" = "$winner" ] && continue
    status=0
    wait "${pids[$i]}" || status=$?
    [ "$status" -eq 0 ] || fail "trial $trial: a second start ended with $status: $(cat "$work/$((i + 1)).out")"
    # (A leak checker's own summary of its suppressions may stand there; the program says nothing.)
    ! grep -q '^vantrel:' "$work/$((i + 1)).out" ||
      fail "trial $trial: a second start said $(cat "$work/$((i + 1)).out")"
  done
  one_window '^Vantrel$' "trial $trial"
  kill -TERM "${pids[$winner]}"
  status=0
  wait "${pids[$winner]}" || status=$?
  [ "$status" -eq 0 ] || fail "trial $trial: the window ended with $status on SIGTERM"
  [ -z "$(ls "$XDG_RUNTIME_DIR/vantrel" | grep '\.sock$' || true)" ] || fail "trial $trial: the socket stayed"
  pids=()
  echo "ok: trial $trial leaves one window"
done

# The display spelled other ways is the same desktop: each start ends with 0, and one window stays.
"$vantrel" --scale 1 --frame-ms 0 >"$work/first.out" 2>&1 &
pids=($!)
for _ in $(seq 200); do
  [ "$(windows)" -ge 1 ] && break
  kill -0 "${pids[0]}" 2>/dev/null || fail "the first start ended: $(cat "$work/first.out")"
  sleep 0.05
done
[ "$(windows)" -eq 1 ] || fail "the first start made no window"
number=${DISPLAY#:}
for spelling in "unix:$number" "unix:$number.0" ":$number.0"; do
  status=0
  DISPLAY=$spelling timeout 30 "$vantrel" --scale 1 --frame-ms 0 >"$work/spelled.out" 2>&1 || status=$?
  [ "$status" -eq 0 ] || fail "DISPLAY=$spelling ended with $status: $(cat "$work/spelled.out")"
  ! grep -q '^vantrel:' "$work/spelled.out" || fail "DISPLAY=$spelling said $(cat "$work/spelled.out")"
  [ "$(windows)" -eq 1 ] || fail "DISPLAY=$spelling: $(windows) windows"
done
kill -TERM "${pids[0]}"
status=0
wait "${pids[0]}" || status=$?
[ "$status" -eq 0 ] || fail "the window ended with $status on SIGTERM"
pids=()
echo "ok: unix:$number, unix:$number.0 and :$number.0 find the window on :$number"
