#!/usr/bin/env bash
# glyph_threshold.sh [BUILD_DIR]: how close the page's one-bit glyphs come to the desktop
# program's: the browser's canvas gives only grey glyphs, which the page cuts at an alpha of 128;
# this draws the printable ASCII characters in headless Chromium and counts the pixels that
# differ from the desktop's FreeType glyphs at 128, at the best threshold and at 64
# (docs/desktop.md). Builds tools/glyphcheck in BUILD_DIR (default build/, configured already)
# and installs playwright-core as the page tests pin it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/lib/work.sh"
build=${1:-$root/build}
browser=$(command -v chromium || command -v chromium-browser) ||
  fail "no chromium on PATH: install Debian's chromium package"
work_folder
cmake --build "$build" --target vantrel_mono_glyphs >&2
"$build/tools/glyphcheck/vantrel_mono_glyphs" >"$work/glyphs.json"
cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$work/"
(cd "$work" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund \
  >"$work/npm.log" 2>&1) || fail "npm ci could not install playwright-core: $(tail -5 "$work/npm.log")"
node "$root/tools/glyphcheck/glyph_threshold.mjs" "$work/glyphs.json" "$work" "$browser"
