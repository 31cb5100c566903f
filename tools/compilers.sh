#!/usr/bin/env bash
# compilers.sh [TYPE...]: builds the given build types (default Release) with GCC and with clang,
# each in its own folder build-cc/COMPILER-TYPE, warnings as errors, so a warning that one compiler
# or one optimisation level gives cannot slip by. JOBS=N limits the parallel jobs. Installs the
# Debian packages it needs.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/lib/args.sh
usage() { echo "usage: compilers.sh [Debug|Release|RelWithDebInfo|MinSizeRel...]" >&2; }
types=("$@")
[ ${#types[@]} -gt 0 ] || types=(Release)
for type in "${types[@]}"; do
  case "$type" in
    Debug | Release | RelWithDebInfo | MinSizeRel) ;;
    -h | --help) usage; exit 0 ;;
    *) unknown_argument "$type" ;;
  esac
done
source tools/lib/packages.sh
tools/lib/deps.sh "${TEST_PACKAGES[@]}" clang

mkdir -p build-cc
failed=()
for type in "${types[@]}"; do
  for compiler in gcc clang; do
    if [ "$compiler" = gcc ]; then cc=gcc cxx=g++; else cc=clang cxx=clang++; fi
    build=build-cc/$compiler-$type
    echo "compilers: $compiler $type in $build"
    if CC=$cc CXX=$cxx cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" \
      -DVANTREL_WERROR=ON -DBUILD_TESTING=ON -DVANTREL_BENCH=ON -DVANTREL_SANITIZE=OFF \
      -DVANTREL_FUZZ=OFF >"$build.log" 2>&1 &&
      cmake --build "$build" -j "${JOBS:-$(nproc)}" >>"$build.log" 2>&1; then
      echo "compilers: $compiler $type: built, no warnings"
    else
      echo "compilers: $compiler $type: FAILED (see $build.log)" >&2
      grep -E 'error|warning' "$build.log" | head -20 >&2 || true
      failed+=("$compiler-$type")
    fi
  done
done
[ ${#failed[@]} -eq 0 ] || { echo "compilers: failed: ${failed[*]}" >&2; exit 1; }
