#!/usr/bin/env bash
# deb.sh: builds the Debian package with Debian's own tools (debian/, dpkg-buildpackage) from a
# copy of the checkout's files in build-deb/, then checks it: lintian (source and binary),
# desktop-file-validate and appstreamcli validate. The package lands in out/deb/; build-deb/ keeps
# the logs and the source package. Installs the Debian packages it needs.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
source tools/lib/packages.sh
tools/lib/deps.sh "${DEB_PACKAGES[@]}"

work=$root/build-deb
out=$root/out/deb
rm -rf "$work"
mkdir -p "$work/src" "$out"
# Lintian leaves its mldbm-elf-* files in the temporary folder: one of the build's own, removed
# at the end, so nothing is left in the caller's.
export TMPDIR=$work/tmp
mkdir "$TMPDIR"
trap 'rm -rf "$work/tmp"' EXIT
# The files git knows of, committed or not, and nothing the builds left in the checkout.
git ls-files -z --cached --others --exclude-standard | tar -c --null -T - | tar -x -C "$work/src"

# Source and binary, so that lintian checks debian/ itself as well as the package.
(cd "$work/src" && dpkg-buildpackage -us -uc) >"$work/build.log" 2>&1 || {
  tail -40 "$work/build.log" >&2
  echo "deb.sh: dpkg-buildpackage failed (see $work/build.log)" >&2
  exit 1
}
version=$(dpkg-parsechangelog -l debian/changelog -S Version)
arch=$(dpkg-architecture -q DEB_HOST_ARCH)
deb=vantrel_${version}_$arch.deb
rm -f "$out"/vantrel_*.deb
cp "$work/$deb" "$out/"

# The checks: lintian with every tag but the experimental ones shown; an error or a warning fails
# the build (docs/packaging.md has the last run).
lintian_flags=(--info --pedantic --display-info)
[ "$(id -u)" -ne 0 ] || lintian_flags+=(--allow-root)
lintian "${lintian_flags[@]}" "$work"/vantrel_*.changes | tee "$work/lintian.log"
echo "lintian: $(grep -c '^E:' "$work/lintian.log" || true) errors," \
  "$(grep -c '^W:' "$work/lintian.log" || true) warnings," \
  "$(grep -c '^I:' "$work/lintian.log" || true) info, $(grep -c '^P:' "$work/lintian.log" || true) pedantic"
if grep -q '^[EW]:' "$work/lintian.log"; then
  echo "deb.sh: lintian reports errors or warnings" >&2
  exit 1
fi
dpkg-deb -x "$out/$deb" "$work/contents"
desktop-file-validate "$work/contents/usr/share/applications/vantrel.desktop"
appstreamcli validate --no-net --pedantic "$work/contents/usr/share/metainfo/org.example.vantrel.metainfo.xml"
echo "deb.sh: $out/$deb"
