#!/usr/bin/env bash
# play.sh: builds the game and starts it. Installs the Debian packages it needs.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/lib/packages.sh
tools/lib/deps.sh "${PLAY_PACKAGES[@]}"
build=${BUILD_DIR:-build}
tools/lib/configure.sh play "$build"
cmake --build "$build" -j "$(nproc)" --target vantrel
exec "$build/app/vantrel" "$@"
