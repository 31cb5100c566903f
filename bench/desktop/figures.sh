#!/usr/bin/env bash
# figures.sh VANTREL: the desktop window's figures under Xvfb (not a test): time from start to the
# first picture in the window, peak memory, CPU used while idle for 10 s, and how far the pacing
# of 60 animation frames strays from one frame period each. Reads the host's present log
# (VANTREL_PRESENT_LOG). Needs Debian's xvfb, xdotool and time.
#   bench/desktop/figures.sh build/app/vantrel            # RUNS=5 SCALE=2 IDLE_S=10
set -euo pipefail

vantrel=${1:?usage: figures.sh VANTREL}
runs=${RUNS:-5}
scale=${SCALE:-2}
idle_s=${IDLE_S:-10}
for tool in Xvfb xdotool /usr/bin/time; do
  command -v "$tool" >/dev/null || {
    echo "needs $tool (Debian packages: xvfb xdotool time)" >&2
    exit 1
  }
done

lib=$(cd "$(dirname "$0")/../../tools/lib" && pwd)
source "$lib/work.sh"
source "$lib/display.sh"
work_folder
display_start 1280x1024
session_private

ticks_per_s=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
lines() { wc -l <"$1"; }

# Waits until the log has $2 lines or more.
wait_lines() {
  for _ in $(seq 400); do
    [ "$(lines "$1")" -ge "$2" ] && return 0
    sleep 0.01
  done
  echo "the window never showed a picture" >&2
  exit 1
}

settle() { settle_present "$1" 0.3; }

starts_ms=()
rss_kb=()
for run in $(seq "$runs"); do
  log=$work/present.$run.log
  : >"$log"
  t0=$(date +%s%N)
  VANTREL_PRESENT_LOG=$log /usr/bin/time -v -o "$work/time.$run" \
    "$vantrel" --seed 1 --scale "$scale" >/dev/null 2>&1 &
  time_pid=$!
  wait_lines "$log" 1
  first=$(awk 'NR == 1 { print $2 }' "$log")
  starts_ms+=("$(awk -v a="$t0" -v b="$first" 'BEGIN { printf "%.1f", (b - a) / 1e6 }')")
  game_pid=$(pgrep -P "$time_pid" | head -n1)
  window=$(xdotool search --sync --name '^Vantrel$' | head -n1)

  if [ "$run" -eq 1 ]; then
    settle "$log"
    idle0=$(cpu_ticks "$game_pid")
    frames0=$(lines "$log")
    sleep "$idle_s"
    idle1=$(cpu_ticks "$game_pid")
    idle_ms=$(((idle1 - idle0) * 1000 / ticks_per_s))
    idle_frames=$(($(lines "$log") - frames0))

    # Paced moves at the default 1/60 s: seed 1's bottom row 5 5 2 5 swapped into a run (with
    # its cascade), then two swaps that make nothing and slide back, until 60 frames have played.
    eval "$(xdotool getwindowgeometry --shell "$window")"
    tap() { xdotool mousemove $((X + $1 * scale + 1)) $((Y + $2 * scale + 1)) mousedown 1 mouseup 1; }
    before=$(lines "$log")
    tap 75 251
    settle "$log"
    tap 105 251
    settle "$log"
    for pair in "15 41 45 41" "195 221 225 221" "15 71 45 71"; do
      [ $(($(lines "$log") - before)) -gt 80 ] && break
      read -r ax ay bx by <<<"$pair"
      tap "$ax" "$ay"
      settle "$log"
      tap "$bx" "$by"
      settle "$log"
    done
    # Gaps between frames of one animation; the pauses between moves (far longer) are left out.
    awk -v from="$before" 'NR > from { print $3 }' "$log" >"$work/steady"
  fi
  xdotool key ctrl+q
  wait "$time_pid" || true
  rss_kb+=("$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.$run")")
done

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

echo "desktop figures (Xvfb 1280x1024x24, --scale $scale, $runs starts)"
echo "  start to first picture: median $(median "${starts_ms[@]}") ms  (all: ${starts_ms[*]} ms)"
echo "  peak resident memory:   median $(median "${rss_kb[@]}") kB  (all: ${rss_kb[*]} kB)"
echo "  CPU while idle ${idle_s} s:     ${idle_ms} ms  (frames presented meanwhile: $idle_frames)"
awk -v period=$((1000000000 / 60)) '
  NR > 1 { gap = $1 - last; if (gap < 3 * period) { gaps[++n] = gap } }
  { last = $1 }
  END {
    if (n < 60) { printf "  pacing: only %d frame gaps measured\n", n; exit }
    for (i = 1; i <= 60; ++i) {
      d = gaps[i] - period; sum += gaps[i]; sq += d * d
      if (d < 0) d = -d
      if (d > worst) worst = d
    }
    printf "  pacing of 60 frames:    mean %.3f ms (period %.3f), rms deviation %.3f ms, worst %.3f ms\n",
      sum / 60 / 1e6, period / 1e6, sqrt(sq / 60) / 1e6, worst / 1e6
  }' "$work/steady"
