#!/usr/bin/env bash
# fuzz.sh [SECONDS]: builds the fuzz configuration (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz and runs every fuzz target of tests/fuzz for SECONDS
# each (default 20), all at once. New inputs go to build-fuzz/corpus/NAME, never to the committed
# seeds; a crash is left as build-fuzz/crash-NAME-* and fails the run (keep it as
# tests/fuzz/regressions/NAME/<name> once fixed).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
build=${FUZZ_BUILD_DIR:-build-fuzz}
source tools/lib/packages.sh
tools/lib/deps.sh "${TEST_PACKAGES[@]}" clang libclang-rt-14-dev
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVANTREL_FUZZ=ON -DVANTREL_BENCH=OFF -DVANTREL_WERROR=ON -DCMAKE_DISABLE_FIND_PACKAGE_SDL2=ON \
  >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz_all

targets=(res_image res_payload events session instance_request)
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t"
  inputs=("$build/corpus/$t" "tests/fuzz/corpus/$t")
  [ -d "tests/fuzz/regressions/$t" ] && inputs+=("tests/fuzz/regressions/$t")
  # One process each, the seeds and the kept crash inputs read first; the log says how far it got.
  "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/crash-$t-" "${inputs[@]}" \
    >"$build/fuzz-$t.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz-$t.log" | grep -o '[0-9]*$' || true)
    echo "fuzz $t: ok, ${runs:-?} runs in ${seconds} s"
  else
    echo "fuzz $t: FAILED (see $build/fuzz-$t.log)"
    grep -E 'ERROR|fuzz check failed|Test unit written' "$build/fuzz-$t.log" | head -5 || true
    failed=1
  fi
done
exit $failed
