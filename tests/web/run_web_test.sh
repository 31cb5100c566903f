#!/usr/bin/env bash
# run_web_test.sh RUNNER WORKDIR: builds the web page (tools/web.sh), installs playwright-core as
# pinned by package-lock.json (no browser download), and plays the page in headless Chromium
# against RUNNER, the native program's headless runner: on a desktop window (web_test.mjs), on
# phones (phone_test.mjs) and offline across two builds (offline_test.mjs). Exit 77 (skipped)
# with the reason when a tool is missing.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: run_web_test.sh RUNNER WORKDIR" >&2; exit 2; }
runner=$(realpath "$1")
mkdir -p "$2"
work=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

skip() {
  echo "SKIPPED: $*" >&2
  exit 77
}
source "$root/tools/lib/work.sh" # needs
needs emscripten emcc
needs nodejs node
needs npm npm
needs brotli brotli
# The page's text is rendered from the system's sans-serif face when the page is built.
needs fontconfig fc-match
[ -n "$(fc-match -f '%{file}' sans-serif 2>/dev/null)" ] ||
  skip "no sans-serif face for the page's text: install Debian's fonts-dejavu-core"
browser=$(command -v chromium || command -v chromium-browser || true)
[ -n "$browser" ] || skip "no chromium on PATH: install Debian's chromium package"

mkdir -p "$work"
# The browser makes its settings' folder (dconf) under XDG_RUNTIME_DIR: one of the test's own,
# removed at the end, so nothing is left in the caller's.
export XDG_RUNTIME_DIR=$work/runtime
rm -rf "$XDG_RUNTIME_DIR"
mkdir -m 700 "$XDG_RUNTIME_DIR"
server=
trap 'kill $server 2>/dev/null || true; rm -rf "$XDG_RUNTIME_DIR"' EXIT
if ! "$root/tools/web.sh" --no-install --build "$work/build-web" --out "$work/page" \
  >"$work/web-build.log" 2>&1; then
  cat "$work/web-build.log" >&2
  echo "FAILED: the web page did not build" >&2
  exit 1
fi
grep -E '^  ' "$work/web-build.log" || true
# What a visit loads stays under 104 KB as sent by a host without brotli (gzip -9, a PNG as it
# is, as web.sh counts it); with brotli, as tools/web.sh --serve sends it, under 100 KB
# (served_test.mjs).
page_gz=$(awk '/^  the page / {print $(NF - 3)}' "$work/web-build.log")
[ -n "$page_gz" ] || { echo "FAILED: web.sh did not report the page's weight" >&2; exit 1; }
if [ "$page_gz" -ge 104000 ]; then
  echo "FAILED: the page sends $page_gz bytes gzipped, over 104000" >&2
  exit 1
fi

modules=$work/node
if ! cmp -s "$here/package-lock.json" "$modules/package-lock.json" ||
  [ ! -f "$modules/node_modules/playwright-core/package.json" ]; then
  rm -rf "$modules"
  mkdir -p "$modules"
  cp "$here/package.json" "$here/package-lock.json" "$modules/"
  (cd "$modules" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --ignore-scripts --no-audit \
    --no-fund >"$work/npm.log" 2>&1) ||
    { cat "$work/npm.log" >&2; rm -rf "$modules"; skip "npm ci could not install playwright-core"; }
fi

# A second build for the offline test: the same page with a changed index.html, its worker
# written again by the build's own script over the same files.
rm -rf "$work/page2"
cp -r "$work/page" "$work/page2"
sed -i 's|<head>|<head>\n<meta name="vantrel-test-build" content="2">|' "$work/page2/index.html"
files=$(sed -n "s/^var FILES = \[\(.*\)\];$/\1/p" "$work/page/sw.js" | tr -d "' " | tr ',' ';')
[ -n "$files" ] || { echo "FAILED: $work/page/sw.js lists no files" >&2; exit 1; }
cmake "-DDIR=$work/page2" "-DFILES=$files" "-DTEMPLATE=$root/hosts/web/page/sw.js.in" \
  "-DOUTPUT=$work/page2/sw.js" -P "$root/hosts/web/page/make_worker.cmake"

status=0
for test in web_test phone_test offline_test keys_test; do
  echo "== $test"
  node "$here/$test.mjs" --page "$work/page" --page2 "$work/page2" --runner "$runner" \
    --chromium "$browser" --modules "$modules" --work "$work" || status=1
done

# A visit to the page as `tools/web.sh --serve` serves it, on a free port.
echo "== served_test"
served=$work/page-served
rm -rf "$served"
"$root/tools/web.sh" --serve --port 0 --no-install --build "$work/build-web" --out "$served" \
  >"$work/serve.log" 2>"$work/serve-requests.log" &
server=$!
url=
for _ in $(seq 1200); do
  url=$(sed -n 's|^Serving it at \(http://[^ ]*\) .*|\1|p' "$work/serve.log")
  [ -n "$url" ] || ! kill -0 "$server" 2>/dev/null || { sleep 0.05; continue; }
  break
done
if [ -z "$url" ]; then
  cat "$work/serve.log" "$work/serve-requests.log" >&2
  echo "FAILED: tools/web.sh --serve did not start serving" >&2
  exit 1
fi
node "$here/served_test.mjs" --url "$url" --page "$served" --runner "$runner" \
  --chromium "$browser" --modules "$modules" --work "$work" || status=1
exit $status
