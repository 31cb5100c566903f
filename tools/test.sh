#!/usr/bin/env bash
# test.sh: builds everything and runs every test. Installs the Debian packages it needs.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
tools/deps.sh "${TEST_PACKAGES[@]}"
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 300
