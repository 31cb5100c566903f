#!/usr/bin/env bash
# configure.sh MODE BUILD_DIR: the one cmake configure line of each README command, so that the
# commands can share a build folder in any order and a test can run exactly what they run.
#   play  the program alone (play.sh): no test suites or benchmarks, warnings never stop it
#   test  everything (test.sh): the suites and benchmarks, warnings are errors
# Every option either mode depends on is given each time, whatever an earlier configure stored.
set -euo pipefail
mode=${1:?usage: configure.sh play|test BUILD_DIR}
build=${2:?usage: configure.sh play|test BUILD_DIR}
cd "$(dirname "$0")/../.."

common=(-S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_SANITIZE=OFF
  -DVANTREL_FUZZ=OFF)
case "$mode" in
  play) exec cmake "${common[@]}" -DBUILD_TESTING=OFF -DVANTREL_BENCH=OFF -DVANTREL_WERROR=OFF ;;
  test) exec cmake "${common[@]}" -DBUILD_TESTING=ON -DVANTREL_BENCH=ON -DVANTREL_WERROR=ON ;;
  *)
    echo "configure.sh: unknown mode '$mode' (play or test)" >&2
    exit 2
    ;;
esac
