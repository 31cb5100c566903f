#!/usr/bin/env bash
# web.sh: builds the game for the browser into a folder of static files (the page, its program,
# manifest, icons and offline worker) that any web server can host, and with --serve serves it
# on 127.0.0.1 for a player to open. Installs the Debian packages it needs.
#   tools/web.sh [--serve] [--port N] [--build DIR] [--out DIR] [--no-install]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/lib/args.sh"
build=$root/build-web
out=$root/out/web
serve=0
port=8080
install=1

usage() {
  sed -n '2,5p' "$0" | sed 's/^# \{0,1\}//' >&2
}
while [ $# -gt 0 ]; do
  case "$1" in
    --serve) serve=1 ;;
    --no-install) install=0 ;;
    --port)
      option_value port "a number" "$@"
      shift
      [[ "$port" =~ ^[0-9]{1,5}$ ]] && [ "$port" -ge 1 ] && [ "$port" -le 65535 ] ||
        { echo "web.sh: --port needs a number from 1 to 65535, not '$port'" >&2; exit 2; }
      ;;
    --build) option_value build "a folder" "$@"; shift ;;
    --out) option_value out "a folder" "$@"; shift ;;
    -h | --help) usage; exit 0 ;;
    *) unknown_argument "$1" ;;
  esac
  shift
done

if [ "$install" -eq 1 ]; then
  source "$root/tools/packages.sh"
  "$root/tools/deps.sh" "${WEB_PACKAGES[@]}"
fi

# Debian's emscripten finds its JavaScript tools only through NODE_PATH.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# Built for speed: built for size, the page is 7 KB lighter but shows its first picture about a
# third later (docs/performance.md).
if ! grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$build/CMakeCache.txt" 2>/dev/null; then
  emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" -j "$(nproc)" --target vantrel_page

# What a visit loads, then what installing it to a home screen fetches besides.
page_files=(index.html page.js vantrel.css vantrel.js vantrel.wasm manifest.webmanifest sw.js
  icons/vantrel-32.png)
install_files=(icons/vantrel-192.png icons/vantrel-512.png icons/vantrel-maskable-512.png)
mkdir -p "$out/icons"
for f in "${page_files[@]}" "${install_files[@]}"; do
  cp "$build/web/$f" "$out/$f"
done

echo "The page is in $out:"
total=0
total_gz=0
for f in "${page_files[@]}" "" "${install_files[@]}"; do
  if [ -z "$f" ]; then
    printf '  %-30s %8d bytes, %7d gzip -9\n' "the page" "$total" "$total_gz"
    continue
  fi
  raw=$(stat -c %s "$out/$f")
  gz=$(gzip -9 -c "$out/$f" | wc -c)
  total=$((total + raw))
  total_gz=$((total_gz + gz))
  printf '  %-30s %8d bytes, %7d gzip -9\n' "$f" "$raw" "$gz"
done
printf '  %-30s %8d bytes, %7d gzip -9\n' "with the install icons" "$total" "$total_gz"

if [ "$serve" -eq 1 ]; then
  echo "Serving it at http://127.0.0.1:$port/ (Ctrl+C stops)"
  exec python3 -m http.server --bind 127.0.0.1 --directory "$out" "$port"
fi
