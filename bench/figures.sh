#!/usr/bin/env bash
# figures.sh [BUILD]: every figure of docs/performance.md, from a RelWithDebInfo build (default
# build/, made if missing): frame costs against the memcpy floor, whole moves with pacing off,
# start-up to the first picture headless and in the desktop window under Xvfb, peak resident
# memory, CPU while idle for 10 s, and the pacing of 600 animation frames. Not a test. Each
# benchmark runs pinned to one processor, 5 repetitions, medians reported. The goals, each as a
# ratio to its floor measured in the same rounds, are bench/ratios.sh's.
# Needs Debian's xvfb, xdotool and time for the desktop figures (skipped without them).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
reps=${REPS:-5}
cpu=${CPU:-2}
if [ ! -x "$build/app/vantrel" ] || [ ! -x "$build/bench/display/display_frame_ratios" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j "$(nproc)" >/dev/null
fi
vantrel=$build/app/vantrel
pin() { if command -v taskset >/dev/null; then taskset -c "$cpu" "$@"; else "$@"; fi; }
bench() {
  pin "$@" --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true \
    --benchmark_format=console 2>/dev/null | grep '_median'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
source tools/lib/work.sh
source tools/lib/display.sh
work_folder

echo "== frame costs (display_frame_ratios: ratios to the floors of the same round)"
pin "$build/bench/display/display_frame_ratios" | sed 's/^/  /'

echo "== whole moves, pacing off (whole_move_bench)"
bench "$build/bench/move/whole_move_bench" |
  awk '{ name = $1; sub(/_median/, "", name); fps = ""; fpm = ""
         for (i = 1; i <= NF; i++) { if ($i ~ /^fps=/) fps = substr($i, 5); if ($i ~ /^frames_per_move=/) fpm = substr($i, 17) }
         printf "  %-24s %8s us a move, %s frames, %s frames/s\n", name, $2, fpm, fps }'

echo "== start-up to the first picture, headless"
bench "$build/bench/startup/startup_bench" | awk '{ printf "  in the process (startup_bench): %s us\n", $2 }'
echo "close" >"$work/close.events"
for _ in $(seq 20); do
  t0=$(date +%s%N)
  pin "$vantrel" --headless --events "$work/close.events" >/dev/null
  t1=$(date +%s%N)
  echo $(( (t1 - t0) / 1000 ))
done | median | awk '{ printf "  the whole process, start to exit (20 runs, median): %.1f ms\n", $1 / 1000 }'

echo "== peak resident memory, headless, a 400-move game (tools/long_game.sh)"
tools/long_game.sh 400 >"$work/long.events"
/usr/bin/time -f "%M %e" -o "$work/time.headless" "$vantrel" --headless --events "$work/long.events" >/dev/null
read -r kb seconds <"$work/time.headless"
frames=$("$vantrel" --headless --events "$work/long.events" --trace "$work/long.jsonl" >/dev/null &&
  grep -c '"hook":"Show' "$work/long.jsonl")
echo "  ${kb} kB peak; the game took ${seconds} s for ${frames} frames"

if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
  echo "== desktop figures skipped (needs xvfb and xdotool)"
  exit 0
fi
display_start 1280x1024
session_private
scale=2
lines() { wc -l <"$1"; }
wait_lines() {
  for _ in $(seq 500); do [ "$(lines "$1")" -ge "$2" ] && return 0; sleep 0.01; done
  return 1
}
settle() { settle_present "$1" 0.3; }

echo "== desktop window under Xvfb (1280x1024x24, --scale $scale, default pacing 1/60 s)"
starts=()
for run in 1 2 3 4 5; do
  log=$work/present.$run.log
  : >"$log"
  t0=$(date +%s%N)
  VANTREL_PRESENT_LOG=$log /usr/bin/time -f "%M" -o "$work/time.$run" \
    "$vantrel" --seed 1 --scale "$scale" >/dev/null 2>&1 &
  time_pid=$!
  wait_lines "$log" 1 || { echo "  the window never showed a picture"; exit 1; }
  first=$(awk 'NR == 1 { print $2 }' "$log")
  starts+=("$(( (first - t0) / 1000 ))")
  window=$(xdotool search --sync --name '^Vantrel$' | head -n1)
  if [ "$run" -eq 1 ]; then
    game_pid=$(pgrep -P "$time_pid" | head -n1)
    settle "$log"
    ticks() { awk '{ print $14 + $15 }' "/proc/$game_pid/stat"; }
    i0=$(ticks); f0=$(lines "$log")
    sleep 10
    i1=$(ticks); f1=$(lines "$log")
    idle_ms=$(( (i1 - i0) * 1000 / $(getconf CLK_TCK) ))
    echo "  CPU while idle for 10 s: ${idle_ms} ms ($(( f1 - f0 )) frames presented meanwhile)"
    # Drags onto a neighbour until 600 animation frames have played.
    eval "$(xdotool getwindowgeometry --shell "$window")"
    before=$(lines "$log")
    n=0
    while [ $(( $(lines "$log") - before )) -lt 640 ] && [ $n -lt 200 ]; do
      cell=$(( (n * 13) % 56 )); n=$(( n + 1 ))
      cx=$(( (cell % 8) * 30 + 15 )); cy=$(( (cell / 8) * 30 + 15 + 26 ))
      xdotool mousemove $(( X + cx * scale )) $(( Y + cy * scale )) mousedown 1 \
        mousemove $(( X + cx * scale )) $(( Y + (cy + 30) * scale )) mouseup 1
      settle "$log"
    done
    awk -v from="$before" 'NR > from { print $3 }' "$log" >"$work/steady"
  fi
  # Ctrl+Q as the program's own way out; a window that does not take it is closed.
  xdotool windowfocus --sync "$window" key ctrl+q 2>/dev/null || true
  for _ in $(seq 100); do kill -0 "$time_pid" 2>/dev/null || break; sleep 0.03; done
  if kill -0 "$time_pid" 2>/dev/null; then
    echo "  (start $run: Ctrl+Q did not end the program; closed by signal)"
    pkill -TERM -P "$time_pid" || true
  fi
  wait "$time_pid" || true
done
rss=$(cat "$work"/time.[1-5] | median)
echo "  start to first picture (5 starts, median): $(printf '%s\n' "${starts[@]}" | median | awk '{ printf "%.1f", $1 / 1000 }') ms (all, us: ${starts[*]})"
echo "  peak resident memory (median of 5): ${rss} kB"
# The gaps between frames of one animation (the pauses between moves, far longer, left out),
# each as its distance from the period, 600 of them.
awk -v period=16666667 '
  NR > 1 { gap = $1 - last; if (gap < 3 * period && n < 600) { d = gap - period; print (d < 0 ? -d : d); n++ } }
  { last = $1 }' "$work/steady" >"$work/errors"
count=$(lines "$work/errors")
if [ "$count" -lt 600 ]; then
  echo "  pacing: only $count frame gaps measured"
  exit 0
fi
p99=$(sort -n "$work/errors" | sed -n 594p)
awk -v p99="$p99" '{ sum += $1; sq += $1 * $1; if ($1 > worst) worst = $1 }
  END { printf "  pacing of 600 frames: mean error %.3f ms, rms %.3f ms, 99th percentile %.3f ms, worst %.3f ms\n",
        sum / NR / 1e6, sqrt(sq / NR) / 1e6, p99 / 1e6, worst / 1e6 }' "$work/errors"
