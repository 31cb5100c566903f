#!/usr/bin/env bash
# build_bare.sh OUT: builds the bare wasm page (bare.cpp, index.html) into OUT with Debian's
# emscripten, optimised as the game's page is (a Release build).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:?usage: build_bare.sh OUT}
mkdir -p "$out"
# Debian's emscripten finds its JavaScript tools only through NODE_PATH.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
cp "$here/index.html" "$out/index.html"
em++ -O3 -std=c++20 "$here/bare.cpp" -o "$out/bare.js"
