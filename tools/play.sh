#!/usr/bin/env bash
# play.sh: builds the game and starts it. Installs the Debian packages it needs.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
tools/deps.sh "${PLAY_PACKAGES[@]}"
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
cmake --build "$build" -j "$(nproc)" --target vantrel
exec "$build/app/vantrel" "$@"
