#!/usr/bin/env bash
# windows.sh: cross-compiles the game for desktop Windows with Debian's mingw-w64 into a static
# vantrel.exe (one more CMake configuration, in build-windows/ or $BUILD_DIR) and prints its path.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/lib/packages.sh
tools/lib/deps.sh "${WINDOWS_PACKAGES[@]}"
build=${BUILD_DIR:-build-windows}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-mingw64.cmake" >/dev/null
cmake --build "$build" -j "$(nproc)" --target vantrel >&2
echo "$(cd "$build" && pwd)/vantrel.exe"
