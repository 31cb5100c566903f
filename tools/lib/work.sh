# work.sh: the work folder of a test or tool script, and what ends with it (sourced, bash).
# work_folder makes $work, points TMPDIR inside it (whatever the script's programs leave in the
# temporary folder goes with it) and, at exit or on a signal, runs the at_exit commands (the last
# registered first), waits for the script's children and removes the folder (KEEP_WORK=1 keeps
# it). Besides: fail, needs (skip without a tool), elapsed, stop_pids and wait_gone for processes.
# shellcheck shell=bash

# fail MESSAGE...: says so on stderr (after $fail_prefix) and ends the script with 1.
fail_prefix=${fail_prefix-FAIL: }
fail() {
  echo "$fail_prefix$*" >&2
  exit 1
}

# needs PACKAGES TOOL...: ends with 77 (ctest's skipped) unless every TOOL is on the PATH.
needs() {
  local packages=$1 tool
  shift
  for tool in "$@"; do
    command -v "$tool" >/dev/null && continue
    echo "SKIPPED: $tool is missing (Debian packages: $packages)"
    exit 77
  done
}

work_at_exit=()
# at_exit COMMAND: a command for the end of the script, evaluated then (so it sees the variables
# as they are at the end); the last registered runs first.
at_exit() { work_at_exit=("$1" "${work_at_exit[@]}"); }

work_exit() {
  local command
  for command in "${work_at_exit[@]}"; do
    eval "$command" || true
  done
  wait 2>/dev/null || true
  [ -n "${work:-}" ] || return 0
  if [ -n "${KEEP_WORK:-}" ]; then
    echo "kept $work" >&2
  else
    rm -rf "$work"
  fi
}

work_folder() {
  work=$(mktemp -d)
  trap work_exit EXIT
  # A signal ends the script through its exit trap, so the folder and the processes go with it.
  trap 'exit 129' HUP
  trap 'exit 130' INT
  trap 'exit 143' TERM
  export TMPDIR=$work/tmp
  mkdir "$TMPDIR"
}

# stop_pids PID...: ends the given processes (empty ones and those gone already are passed over).
stop_pids() {
  local pid
  for pid in "$@"; do
    [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
  done
}

# wait_gone PID [SECONDS]: waits up to SECONDS (20) for the process to end; false if it runs on.
wait_gone() {
  local end=$((SECONDS + ${2:-20}))
  while kill -0 "$1" 2>/dev/null; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.05
  done
}

# elapsed: the time since the script sourced this file, as seconds with one decimal.
work_started=$(date +%s%3N)
elapsed() {
  local ms=$(($(date +%s%3N) - work_started))
  printf '%d.%d' $((ms / 1000)) $((ms % 1000 / 100))
}
