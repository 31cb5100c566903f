# steps.sh: the steps of a long check (tools/test.sh), each run in turn with its output shown and
# kept, and one summary at the end of what each did: passed, failed, or skipped with the reason,
# and the tests a suite skipped, with theirs (sourced, bash). The outputs are kept in a folder of
# their own that goes at exit; TMPDIR is left as the caller has it, for the steps to use.
# shellcheck shell=bash

steps_summary=()
steps_failed=0
steps_logs=$(mktemp -d)
trap 'rm -rf "$steps_logs"' EXIT
# STEP_CTEST_LOG[NAME]: the LastTest.log of the ctest run of step NAME, for the skipped tests'
# reasons.
declare -A STEP_CTEST_LOG=()

# step NAME COMMAND...: runs COMMAND, its output shown and kept. A step that
# says "SKIPPED: REASON" (and nothing failed) counts as skipped. Never ends the script.
step() {
  local name=$1 status=0 reason
  shift
  echo "== $name: $*"
  set +e
  "$@" 2>&1 | tee "$steps_logs/$name.log"
  status=${PIPESTATUS[0]}
  set -e
  reason=$(sed -n 's/^.*SKIPPED: //p' "$steps_logs/$name.log" | head -n1)
  if [ "$status" -ne 0 ]; then
    steps_summary+=("failed   $name (exit $status; its output: above)")
    steps_failed=1
  elif [ -n "$reason" ] && ! grep -q 'tests passed' "$steps_logs/$name.log"; then
    steps_summary+=("skipped  $name: $reason")
  else
    steps_summary+=("passed   $name")
  fi
  step_tests "$name"
}

# The tests a ctest run of the step skipped, each with the first line of its reason.
step_tests() {
  local name=$1 test reason
  local log=${STEP_CTEST_LOG[$name]:-}
  [ -n "$log" ] && [ -f "$log" ] || return 0
  while read -r test; do
    reason=$(awk -v t="$test" '
      $0 ~ "Testing: " t "$" { inside = 1; next }
      inside && /^<end of output>/ { exit }
      inside && /SKIPPED: / { sub(/.*SKIPPED: /, ""); print; exit }
      inside && skipped { print; exit }
      inside && /: Skipped$/ { skipped = 1 }' "$log")
    steps_summary+=("  skipped test $test: ${reason:-no reason given}")
  done < <(sed -n 's/^.*Test *#[0-9]*: \([^ ]*\) .*\*\*\*Skipped.*/\1/p' "$steps_logs/$name.log")
}

# steps_report: the summary; false when a step failed.
steps_report() {
  local line
  echo "== summary"
  for line in "${steps_summary[@]}"; do
    echo "  $line"
  done
  [ "$steps_failed" -eq 0 ]
}
