#!/usr/bin/env bash
# install_test.sh CMAKE BUILD_DIR SOURCE_DIR: `cmake --install` into a fresh prefix puts the
# program, its manual page, its desktop entry (starting the installed program, naming the icon),
# the committed launcher icons and the AppStream entry in the freedesktop places, both entries
# validate (the AppStream entry pedantically), and the installed program runs.
set -euo pipefail

usage="usage: install_test.sh CMAKE BUILD_DIR SOURCE_DIR"
cmake=${1:?$usage}
build=${2:?$usage}
source=${3:?$usage}
source "$(dirname "$0")/../../tools/lib/work.sh"
work_folder
prefix=$work/prefix

"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  fail "cmake --install failed: $(cat "$work/install.log")"

[ -x "$prefix/bin/vantrel" ] || fail "no program in bin/"
"$prefix/bin/vantrel" --version | grep -q '^vantrel ' || fail "the installed program does not run"

cmp -s "$prefix/share/man/man6/vantrel.6" "$source/docs/vantrel.6" ||
  fail "no manual page docs/vantrel.6 in share/man/man6/"
if command -v man >/dev/null; then
  MANPATH=$prefix/share/man man -P cat 6 vantrel 2>&1 | grep -qx "EXIT STATUS" ||
    fail "man 6 vantrel does not find the installed page under $prefix/share/man"
fi

entry=$prefix/share/applications/vantrel.desktop
[ -f "$entry" ] || fail "no desktop entry in share/applications/"
head -n1 "$entry" | grep -qx '\[Desktop Entry\]' || fail "the entry has no [Desktop Entry] group"
for line in "Type=Application" "Name=Vantrel" "Exec=$prefix/bin/vantrel" "Icon=vantrel" \
  "StartupWMClass=vantrel"; do
  grep -qxF "$line" "$entry" || fail "the entry lacks '$line'"
done

for size in 16 24 32 48 64 128 256 512; do
  icon=$prefix/share/icons/hicolor/${size}x$size/apps/vantrel.png
  [ -f "$icon" ] || fail "no ${size}px icon"
  # A PNG's header: the signature, then IHDR's width and height as 4-byte big-endian numbers.
  read -r w h < <(od -An -tu1 -j16 -N8 "$icon" |
    awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }')
  if [ "$w" != "$size" ] || [ "$h" != "$size" ]; then
    fail "the ${size}px icon is ${w}x$h"
  fi
  cmp -s "$icon" "$source/resources/icons/vantrel-$size.png" ||
    fail "the ${size}px icon is not the committed one"
done
metainfo=$prefix/share/metainfo/org.example.vantrel.metainfo.xml
[ -f "$metainfo" ] || fail "no AppStream entry in share/metainfo/"
# The validators, where installed (Debian packages desktop-file-utils and appstream).
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" >"$work/desktop.log" 2>&1 ||
    fail "desktop-file-validate: $(cat "$work/desktop.log")"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --pedantic --no-net "$metainfo" >"$work/metainfo.log" 2>&1 ||
    fail "appstreamcli validate: $(cat "$work/metainfo.log")"
  grep -q "<release version=\"$("$prefix/bin/vantrel" --version | cut -d' ' -f2)\"" "$metainfo" ||
    fail "the AppStream entry has no release for the program's version"
fi
echo "ok: installed program, manual page, desktop entry, icons and AppStream entry"
