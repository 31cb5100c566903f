#!/usr/bin/env bash
# tracecheck.sh VANTREL WINRUNNER.EXE SOURCE_DIR: the window system's messages against Wine's.
# Plays every game of SOURCE_DIR/games with the headless runner and with the Windows runner
# (the real AppMain over Wine's user32 and gdi32, the null graphics driver, a private prefix),
# and compares the two JSON Lines traces line for line. Exits 77 (skipped) without mingw-w64 or
# Wine.
set -euo pipefail

vantrel=${1:?usage: tracecheck.sh VANTREL WINRUNNER.EXE SOURCE_DIR}
winrunner=$2
source_dir=${3:?usage: tracecheck.sh VANTREL WINRUNNER.EXE SOURCE_DIR}

if [ -z "$winrunner" ] || [ ! -f "$winrunner" ]; then
  echo "SKIPPED: no Windows build (install Debian's g++-mingw-w64-x86-64 and configure again)"
  exit 77
fi
if ! command -v wine >/dev/null || ! command -v wineserver >/dev/null; then
  echo "SKIPPED: wine is missing (Debian packages: wine wine64)"
  exit 77
fi

# The runs happen in a folder of their own: every path given becomes absolute first.
vantrel=$(realpath "$vantrel")
winrunner=$(realpath "$winrunner")
source_dir=$(realpath "$source_dir")

work=$(mktemp -d)
export WINEPREFIX=$work/prefix
# Wine keeps its server's socket folder under TMPDIR: inside the work folder, it goes with it.
export TMPDIR=$work/tmp
mkdir -p "$TMPDIR"
export WINEDLLOVERRIDES="mscoree,mshtml=" # no prompts for Mono or Gecko
export WINEDEBUG=-all
# Nothing from an earlier run: the prefix and every cache start empty, as on a fresh machine.
export XDG_CACHE_HOME=$work/cache
unset DISPLAY WAYLAND_DISPLAY # the null driver needs no display; never touch one by mistake
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

started=$(date +%s%3N)
elapsed() { local ms=$(($(date +%s%3N) - started)); printf '%d.%d' $((ms / 1000)) $((ms % 1000 / 100)); }

wineboot --init >"$work/wineboot.log" 2>&1 || fail "wineboot failed: $(tail -n 5 "$work/wineboot.log")"
wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >"$work/reg.log" 2>&1 ||
  fail "cannot set the null graphics driver: $(cat "$work/reg.log")"
wineserver -w
echo "Wine prefix made in $(elapsed) s"

cp "$winrunner" "$work/winrunner.exe"
cd "$work" # Wine gets paths relative to here, which it maps through its Z: drive

games=0
for events in "$source_dir"/games/*.events; do
  name=$(basename "$events" .events)
  cp "$events" game.events
  "$vantrel" --headless --events game.events --trace headless.jsonl >run.log 2>&1 ||
    fail "$name: the headless runner failed: $(cat run.log)"
  # Each event waits only for the system to have nothing left to do, never for a clock; the
  # limit is for a runner that hangs.
  timeout 120 wine winrunner.exe game.events wine.jsonl >wine.log 2>&1 ||
    fail "$name: the Windows runner failed under Wine: $(tr -d '\r' <wine.log)"
  if ! cmp -s headless.jsonl wine.jsonl; then
    line=$(cmp headless.jsonl wine.jsonl 2>&1 | sed -n 's/.* line \([0-9]*\).*/\1/p' || true)
    echo "headless line ${line:-?}: $(sed -n "${line:-1}p" headless.jsonl | cut -c1-200)"
    echo "Wine     line ${line:-?}: $(sed -n "${line:-1}p" wine.jsonl | cut -c1-200)"
    fail "$name: the traces differ ($(wc -l <headless.jsonl) lines headless, $(wc -l <wine.jsonl) under Wine)"
  fi
  echo "ok: $name: $(wc -l <wine.jsonl) trace lines alike"
  games=$((games + 1))
done
[ "$games" -ge 1 ] || fail "no games in $source_dir/games"
echo "All $games games alike; $(elapsed) s in all"
