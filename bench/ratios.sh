#!/usr/bin/env bash
# ratios.sh [BUILD]: every speed and memory goal of docs/performance.md as a ratio to its floor,
# the floors built and run in the same rounds, interleaved (the order swapped every round), with
# medians and ranges. Not a test. From a RelWithDebInfo build (default build/, made if missing):
#   frames    display_frame_ratios (in AppMain's own windows) against memcpy of a frame, 64
#             squares composed straight (with the white under them and without it) and the
#             whole-board fall's own work straight
#   program   the whole headless program over tools/long_game.sh 1500: time a frame drawn against
#             a cache-hot memcpy of a frame (bench/display/frame_memcpy), in turns on one processor
#   desktop   start to first picture and peak memory against bench/bare_window (a bare C SDL2
#             window of the same size on the same software path, spared the compose table as the
#             game is), under Xvfb; CPU while idle
#   animate   CPU time a frame while a recorded game plays in the window (vantrel --events) at
#             scale 2 and 4, against the bare window presenting the same rectangles of the window
#             the same way (the game's own present log), at the same pace
#   web       the page's first picture against a bare wasm page paced by the display's refreshes
#             (bench/web), and the refreshes that repeat a frame or never show one during a move
#             at 1x and 4x CPU throttling (display_frames.mjs), in headless Chromium
#   soak      the cost per move from 2,000 to 100,000 moves (vantrel_soak): stretches of 1,000
#             moves in CPU and wall time, each against one same early stretch replayed from a
#             kept copy of the game before and after it; medians over the spans and the rounds
#   events    the headless runner's peak memory on 64 MiB of events (up lines, close lines)
#             against the file's size plus the runner's own on a one-line file
# Each part is skipped, with the reason, when its tools are missing. Environment: ROUNDS (desktop
# and web, default 11), FRAME_ROUNDS (31), PROGRAM_ROUNDS (11), CPU (the processor frames and the
# program are pinned to, 2), SCALE (2), IDLE_S (10), SOAK_MOVES (100000), SOAK_ROUNDS (3),
# ANIMATE_ROUNDS (5), ANIMATE_MOVES (30), MOVE_ROUNDS (5), EVENT_ROUNDS (3), ONLY (a
# space-separated list of the parts to run), BARE_ENV (settings for the bare window alone), BEFORE
# (a build folder of another version, made the same way: its frames and its whole program are
# measured too, the program, the desktop start and memory and the animation in the same rounds).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:-build}
rounds=${ROUNDS:-11}
cpu=${CPU:-2}
scale=${SCALE:-2}
idle_s=${IDLE_S:-10}
only=${ONLY:-frames program desktop animate web soak events}
if [ ! -x "$build/bench/display/display_frame_ratios" ] || [ ! -x "$build/app/vantrel" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j "$(nproc)" >/dev/null
fi
vantrel=${VANTREL:-$build/app/vantrel} # VANTREL: another build of the program, to compare
pin() { if command -v taskset >/dev/null; then taskset -c "$cpu" "$@"; else "$@"; fi; }
wanted() { [[ " $only " == *" $1 "* ]]; }
source tools/lib/work.sh
source tools/lib/display.sh
work_folder
# median and range of the numbers on stdin: "median [low-high]"
summary() { sort -g | awk -v d="${1:-2}" '{ v[NR] = $1 } END {
  m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
  printf "%.*f [%.*f-%.*f]", d, m, d, v[1], d, v[NR] }'; }

if wanted frames; then
  echo "== frames: ratios to the floors of the same round (display_frame_ratios)"
  pin "$build/bench/display/display_frame_ratios" "${FRAME_ROUNDS:-31}" | sed 's/^/  /'
  if [ -n "${BEFORE:-}" ]; then
    echo "  -- before ($BEFORE):"
    pin "$BEFORE/bench/display/display_frame_ratios" "${FRAME_ROUNDS:-31}" | sed 's/^/  /'
  fi
fi

if wanted program; then
  echo "== program: the whole headless program over tools/long_game.sh 1500, a frame drawn against a frame memcpy"
  tools/long_game.sh 1500 >"$work/long.events"
  "$vantrel" --headless --events "$work/long.events" --trace "$work/long.trace" >/dev/null
  frames=$(grep -c '"hook":' "$work/long.trace")
  : >"$work/program"
  run_game() {
    local t0 t1
    t0=$(date +%s%N)
    pin "$vantrel" --headless --events "$work/long.events" >/dev/null
    t1=$(date +%s%N)
    game_ns=$((t1 - t0))
  }
  run_floor() { floor_ns=$(pin "$build/bench/display/frame_memcpy"); }
  run_before() {
    before_ns=0
    if [ -n "${BEFORE:-}" ]; then
      local t0 t1
      t0=$(date +%s%N)
      pin "$BEFORE/app/vantrel" --headless --events "$work/long.events" >/dev/null
      t1=$(date +%s%N)
      before_ns=$((t1 - t0))
    fi
  }
  run_game; run_floor; run_before # once each untimed
  for round in $(seq "${PROGRAM_ROUNDS:-11}"); do
    if [ $((round % 2)) -eq 1 ]; then run_game; run_floor; run_before; else run_before; run_floor; run_game; fi
    echo "$game_ns $floor_ns $before_ns" >>"$work/program"
  done
  echo "  $frames frames drawn (ShowFrame, ShowFullFrame and WM_PAINT of the main window), start to exit"
  echo "  a frame drawn: $(awk -v f="$frames" '{ print $1 / f / 1000 }' "$work/program" | summary 2) us; memcpy of a frame: $(awk '{ print $2 / 1000 }' "$work/program" | summary 2) us"
  echo "  ratio (${PROGRAM_ROUNDS:-11} rounds, in turns): $(awk -v f="$frames" '{ print $1 / f / $2 }' "$work/program" | summary 2)x"
  if [ -n "${BEFORE:-}" ]; then
    echo "  before ($BEFORE), in the same rounds: a frame drawn $(awk -v f="$frames" '{ print $3 / f / 1000 }' "$work/program" | summary 2) us, $(awk -v f="$frames" '{ print $3 / f / $2 }' "$work/program" | summary 2)x"
  fi
fi

if wanted desktop; then
  echo "== desktop: start to first picture and peak memory, against a bare SDL2 window"
  bare=$build/bench/bare_window/bare_window
  if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null || [ ! -x /usr/bin/time ] ||
    [ ! -x "$bare" ]; then
    echo "  skipped: needs Debian's xvfb, xdotool and time, and SDL2 (bench/bare_window)"
  else
    display_start 2048x1536
    session_private
    lines() { wc -l <"$1"; }
    # start NAME PROGRAM ARGS...: runs it until its first picture, leaves it running; sets
    # started_us and run_pid (the time process).
    start() {
      local name=$1
      shift
      log=$work/$name.log
      : >"$log"
      local t0
      t0=$(date +%s%N)
      VANTREL_PRESENT_LOG=$log /usr/bin/time -f "%M" -o "$work/$name.rss" "$@" >/dev/null 2>&1 &
      run_pid=$!
      for _ in $(seq 1000); do [ "$(lines "$log")" -ge 1 ] && break; sleep 0.005; done
      [ "$(lines "$log")" -ge 1 ] || { echo "  $name never showed a picture"; exit 1; }
      started_us=$(awk -v t0="$t0" 'NR == 1 { printf "%d", ($2 - t0) / 1000 }' "$log")
    }
    # stop NAME TITLE: Ctrl+Q to the window (both programs take it), then the peak memory.
    stop() {
      local window
      window=$(xdotool search --sync --name "^$2\$" | head -n1)
      xdotool windowfocus --sync "$window" key ctrl+q 2>/dev/null || true
      for _ in $(seq 200); do kill -0 "$run_pid" 2>/dev/null || break; sleep 0.02; done
      if kill -0 "$run_pid" 2>/dev/null; then
        pkill -TERM -P "$run_pid" || true
      fi
      wait "$run_pid" || true
      rss_kb=$(grep -E '^[0-9]+$' "$work/$1.rss" | tail -n1)
    }
    game() { start game "$vantrel" --seed 1 --scale "$scale"; game_us=$started_us; stop game Vantrel; game_kb=$rss_kb; }
    # BARE_ENV: settings for the bare window alone, e.g. BARE_ENV=XCOMPOSEFILE=/dev/null to
    # spare it the compose table the game does not load either.
    floor() { start bare env ${BARE_ENV:-} "$bare" "$scale"; bare_us=$started_us; stop bare Bare; bare_kb=$rss_kb; }
    # BEFORE: that build's program too, in the same rounds.
    before() {
      before_us=0 before_kb=0
      [ -n "${BEFORE:-}" ] || return 0
      start before "$BEFORE/app/vantrel" --seed 1 --scale "$scale"; before_us=$started_us
      stop before Vantrel; before_kb=$rss_kb
    }
    game; floor; before # once each untimed: the page cache and the X server warmed for all
    : >"$work/desktop"
    for round in $(seq "$rounds"); do
      if [ $((round % 2)) -eq 1 ]; then game; floor; before; else before; floor; game; fi
      echo "$game_us $bare_us $game_kb $bare_kb $before_us $before_kb" >>"$work/desktop"
    done
    echo "  bare SDL2 window: start to first picture $(awk '{ print $2 / 1000 }' "$work/desktop" | summary 1) ms, peak memory $(awk '{ print $4 }' "$work/desktop" | summary 0) kB"
    echo "  game:             start to first picture $(awk '{ print $1 / 1000 }' "$work/desktop" | summary 1) ms, peak memory $(awk '{ print $3 }' "$work/desktop" | summary 0) kB"
    echo "  ratios ($rounds rounds, interleaved): start $(awk '{ print $1 / $2 }' "$work/desktop" | summary 2)x, memory $(awk '{ print $3 / $4 }' "$work/desktop" | summary 2)x"
    if [ -n "${BEFORE:-}" ]; then
      echo "  before ($BEFORE), in the same rounds: start to first picture $(awk '{ print $5 / 1000 }' "$work/desktop" | summary 1) ms, peak memory $(awk '{ print $6 }' "$work/desktop" | summary 0) kB; ratios: start $(awk '{ print $5 / $2 }' "$work/desktop" | summary 2)x, memory $(awk '{ print $6 / $4 }' "$work/desktop" | summary 2)x"
    fi
    # Idle: the game's CPU time over IDLE_S seconds once its first picture is up and settled.
    start idle "$vantrel" --seed 1 --scale "$scale"
    game_pid=$(pgrep -P "$run_pid" | head -n1)
    sleep 1
    ticks() { awk '{ print $14 + $15 }' "/proc/$game_pid/stat"; }
    i0=$(ticks); f0=$(lines "$log")
    sleep "$idle_s"
    i1=$(ticks); f1=$(lines "$log")
    echo "  CPU while idle for $idle_s s: $(((i1 - i0) * 1000 / $(getconf CLK_TCK))) ms ($((f1 - f0)) frames presented meanwhile)"
    stop idle Vantrel
  fi
fi

if wanted animate; then
  echo "== animate: CPU time a frame while a recorded game plays in the window, against a bare SDL2 window"
  bare=$build/bench/bare_window/bare_window
  if ! command -v Xvfb >/dev/null || [ ! -x "$bare" ]; then
    echo "  skipped: needs Debian's xvfb, and SDL2 (bench/bare_window)"
  else
    [ -n "${DISPLAY:-}" ] && [ -n "${display_xvfb_pid:-}" ] || { display_start 2048x1536; session_private; }
    bash tools/long_game.sh "${ANIMATE_MOVES:-30}" | grep -v '^close' >"$work/animate.txt"
    # The CPU time of all of a process's threads, in ns.
    cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d", s }'; }
    # play NAME PROGRAM ARGS...: from its first picture until it has shown nothing for a second;
    # sets frames (shown after the first picture) and used_ns (the CPU time meanwhile).
    play() {
      local name=$1 pid c0 before after
      shift
      local log=$work/$name.present
      : >"$log"
      VANTREL_PRESENT_LOG=$log "$@" >/dev/null 2>&1 &
      pid=$!
      for _ in $(seq 5000); do [ -s "$log" ] && break; sleep 0.002; done
      c0=$(cpu_ns "$pid")
      after=$(wc -l <"$log")
      while :; do
        sleep 1
        before=$after
        after=$(wc -l <"$log")
        [ "$before" != "$after" ] || break
      done
      used_ns=$(($(cpu_ns "$pid") - c0))
      frames=$((after - 1))
      kill -TERM "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    }
    for s in 2 4; do
      # The rectangles the game shows, once: the bare window presents the same ones every round.
      play warm "$vantrel" --scale "$s" --events "$work/animate.txt"
      cp "$work/warm.present" "$work/rects.$s"
      play warm "$bare" "$s" "$work/rects.$s"
      : >"$work/animate.$s"
      for round in $(seq "${ANIMATE_ROUNDS:-5}"); do
        # BEFORE: that build's program too, in the same rounds.
        play_before() {
          pc=0 pf=1
          [ -n "${BEFORE:-}" ] || return 0
          play before "$BEFORE/app/vantrel" --scale "$s" --events "$work/animate.txt"; pf=$frames; pc=$used_ns
        }
        if [ $((round % 2)) -eq 1 ]; then
          play game "$vantrel" --scale "$s" --events "$work/animate.txt"; gf=$frames; gc=$used_ns
          play bare "$bare" "$s" "$work/rects.$s"; bf=$frames; bc=$used_ns
          play_before
        else
          play_before
          play bare "$bare" "$s" "$work/rects.$s"; bf=$frames; bc=$used_ns
          play game "$vantrel" --scale "$s" --events "$work/animate.txt"; gf=$frames; gc=$used_ns
        fi
        echo "$gc $gf $bc $bf $pc $pf" >>"$work/animate.$s"
      done
      echo "  scale $s: game $(awk '{ print $1 / $2 / 1000 }' "$work/animate.$s" | summary 1) us a frame ($(awk 'NR == 1 { print $2 }' "$work/animate.$s") frames), bare window $(awk '{ print $3 / $4 / 1000 }' "$work/animate.$s" | summary 1) us ($(awk 'NR == 1 { print $4 }' "$work/animate.$s") frames)"
      echo "  scale $s: ratio (${ANIMATE_ROUNDS:-5} rounds, interleaved) $(awk '{ print ($1 / $2) / ($3 / $4) }' "$work/animate.$s" | summary 2)x"
      if [ -n "${BEFORE:-}" ]; then
        echo "  scale $s: before ($BEFORE), in the same rounds: $(awk '{ print $5 / $6 / 1000 }' "$work/animate.$s" | summary 1) us a frame, $(awk '{ print ($5 / $6) / ($3 / $4) }' "$work/animate.$s" | summary 2)x"
      fi
    done
  fi
fi

if wanted web; then
  echo "== web: the page's first picture against a bare wasm page (headless Chromium)"
  browser=$(command -v chromium || command -v chromium-browser || true)
  if ! command -v emcc >/dev/null || ! command -v node >/dev/null || ! command -v npm >/dev/null ||
    [ -z "$browser" ]; then
    echo "  skipped: needs Debian's emscripten, nodejs, npm and chromium"
  else
    page=${WEB_PAGE:-$work/page}
    if [ -z "${WEB_PAGE:-}" ]; then
      tools/web.sh --no-install --build "$build/bench-web" --out "$page" >"$work/web.log" 2>&1 ||
        { cat "$work/web.log"; exit 1; }
    fi
    bench/web/build_bare.sh "$work/bare" >"$work/bare.log" 2>&1 || { cat "$work/bare.log"; exit 1; }
    modules=$build/bench-node
    if ! cmp -s tests/web/package-lock.json "$modules/package-lock.json" ||
      [ ! -f "$modules/node_modules/playwright-core/package.json" ]; then
      rm -rf "$modules"
      mkdir -p "$modules"
      cp tests/web/package.json tests/web/package-lock.json "$modules/"
      (cd "$modules" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --ignore-scripts --no-audit \
        --no-fund >/dev/null 2>&1) || { echo "  skipped: npm ci could not install playwright-core"; modules=; }
    fi
    if [ -n "$modules" ]; then
      node bench/web/first_picture.mjs --game "$page" --bare "$work/bare" --chromium "$browser" \
        --modules "$modules" --rounds "$rounds"
      node bench/web/display_frames.mjs --game "$page" --chromium "$browser" --modules "$modules" \
        --rounds "${MOVE_ROUNDS:-5}" --rates 1,4
    fi
  fi
fi

if wanted soak; then
  echo "== soak: the cost per move along a long game (vantrel_soak), ${SOAK_ROUNDS:-3} rounds"
  : >"$work/soak"
  for round in $(seq "${SOAK_ROUNDS:-3}"); do
    echo "  -- round $round (load $(cut -d' ' -f1-3 /proc/loadavg))"
    "$build/bench/soak/vantrel_soak" --moves "${SOAK_MOVES:-100000}" >"$work/soak.out" || true
    grep -E 'soak:|resident|cost per move|each stretch|span|replay,|trend|FAIL' "$work/soak.out" | sed 's/^ */    /'
    cat "$work/soak.out" >>"$work/soak"
  done
  # Each span's median ratio to the replay and each round's trend, over the rounds.
  awk '/ span / && !seen[$2]++ { print $2 }' "$work/soak" |
    while read -r span; do
      echo "  span ${span%:}: CPU to the replay, the rounds' medians $(awk -v s="$span" '$2 == s { print $(NF - 1) }' "$work/soak" | summary 3)x"
    done
  echo "  trend of the CPU to the replay, a 10,000 moves, the rounds: $(awk '/ trend / { sub("%", "", $NF); print $NF }' "$work/soak" | summary 2)%"
fi

if wanted events; then
  echo "== events: peak memory of a 64 MiB events file against its size and a one-line file"
  if [ ! -x /usr/bin/time ]; then
    echo "  skipped: needs Debian's time"
  else
    printf 'up\n' >"$work/one.txt"
    peak() { /usr/bin/time -f "%M" -o "$work/rss" "$vantrel" --headless --events "$1" >/dev/null 2>&1; tail -n1 "$work/rss"; }
    for form in up close; do
      python3 -c "import sys; n = 64 << 20; w = sys.argv[1] + '\\n'; open(sys.argv[2], 'w').write(w * (n // len(w)))" \
        "$form" "$work/$form.txt"
      size_kb=$(($(stat -c %s "$work/$form.txt") / 1024))
      : >"$work/events"
      for round in $(seq "${EVENT_ROUNDS:-3}"); do
        if [ $((round % 2)) -eq 1 ]; then big=$(peak "$work/$form.txt"); one=$(peak "$work/one.txt")
        else one=$(peak "$work/one.txt"); big=$(peak "$work/$form.txt"); fi
        echo "$big $one" >>"$work/events"
      done
      echo "  $form lines ($size_kb kB): peak $(awk '{ print $1 }' "$work/events" | summary 0) kB, one line $(awk '{ print $2 }' "$work/events" | summary 0) kB, ratio to size + one line $(awk -v s="$size_kb" '{ print $1 / (s + $2) }' "$work/events" | summary 2)x"
      rm -f "$work/$form.txt"
    done
  fi
fi
