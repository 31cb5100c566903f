#!/usr/bin/env bash
# web.sh: builds the game for the browser into a folder of static files (the page, its program,
# manifest, icons and offline worker, and of each that is not already compressed a brotli and a
# gzip -9 copy, FILE.br and FILE.gz) that any web server can host, and with --serve serves it on 127.0.0.1 for a player
# to open, compressed as a web host serves it (tools/lib/serve_page.py). Installs the Debian
# packages it needs.
#   tools/web.sh [--serve] [--port N] [--build DIR] [--out DIR] [--no-install]
# --port 0 serves on a free port; the address is printed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/lib/args.sh"
build=$root/build-web
out=$root/out/web
serve=0
port=8080
install=1

usage() {
  sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//' >&2
}
while [ $# -gt 0 ]; do
  case "$1" in
    --serve) serve=1 ;;
    --no-install) install=0 ;;
    --port)
      option_value port "a number" "$@"
      shift
      [[ "$port" =~ ^[0-9]{1,5}$ ]] && [ "$port" -le 65535 ] ||
        { echo "web.sh: --port needs a number from 0 to 65535, not '$port'" >&2; exit 2; }
      ;;
    --build) option_value build "a folder" "$@"; shift ;;
    --out) option_value out "a folder" "$@"; shift ;;
    -h | --help) usage; exit 0 ;;
    *) unknown_argument "$1" ;;
  esac
  shift
done

if [ "$install" -eq 1 ]; then
  source "$root/tools/lib/packages.sh"
  "$root/tools/lib/deps.sh" "${WEB_PACKAGES[@]}"
fi

# Debian's emscripten finds its JavaScript tools only through NODE_PATH.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# Built for speed: built for size, the page is 4 KB lighter gzipped but shows its first picture
# later (docs/performance.md).
if ! grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$build/CMakeCache.txt" 2>/dev/null; then
  emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" -j "$(nproc)" --target vantrel_page

# What a visit loads, then what installing it to a home screen fetches besides.
page_files=(index.html vantrel.js vantrel.wasm manifest.webmanifest sw.js icons/vantrel-32.png)
install_files=(icons/vantrel-192.png icons/vantrel-512.png icons/vantrel-maskable-512.png)
mkdir -p "$out/icons"
# The page's styles and script are inside index.html now: no copy of an older build's is left.
rm -f "$out"/page.js* "$out"/vantrel.css* "$build"/web/page.js "$build"/web/vantrel.css
for f in "${page_files[@]}" "${install_files[@]}"; do
  cp "$build/web/$f" "$out/$f"
done
# What a host sends: the text and the WebAssembly compressed ahead, with brotli for browsers that
# take it and with gzip -9 for those that do not (-n: no name or time inside, so the same file
# gives the same bytes); a PNG is compressed already and goes as it is.
for f in "${page_files[@]}" "${install_files[@]}"; do
  case "$f" in
    *.png) rm -f "$out/$f.gz" "$out/$f.br" ;;
    *)
      gzip -9 -n -k -f "$out/$f"
      brotli -q 11 -k -f "$out/$f"
      ;;
  esac
done
sent() { # sent FILE SUFFIX: the bytes sent for FILE in the coding of SUFFIX (.gz, .br)
  if [ -f "$out/$1$2" ]; then stat -c %s "$out/$1$2"; else stat -c %s "$out/$1"; fi
}

echo "The page is in $out (bytes as sent, compressed with gzip -9 or brotli; a PNG as it is):"
total=0
total_gz=0
total_br=0
row() { printf '  %-30s %8d bytes, %7d gzip, %7d br\n' "$@"; }
for f in "${page_files[@]}" "" "${install_files[@]}"; do
  if [ -z "$f" ]; then
    row "the page" "$total" "$total_gz" "$total_br"
    continue
  fi
  total=$((total + $(stat -c %s "$out/$f")))
  total_gz=$((total_gz + $(sent "$f" .gz)))
  total_br=$((total_br + $(sent "$f" .br)))
  row "$f" "$(stat -c %s "$out/$f")" "$(sent "$f" .gz)" "$(sent "$f" .br)"
done
row "with the install icons" "$total" "$total_gz" "$total_br"

if [ "$serve" -eq 1 ]; then
  exec python3 "$root/tools/lib/serve_page.py" "$out" "$port"
fi
