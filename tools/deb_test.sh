#!/usr/bin/env bash
# deb_test.sh: the Debian package as a player gets it: built and checked by tools/deb.sh,
# installed with `apt install ./vantrel_*.deb`, the installed /usr/games/vantrel started under
# its own Xvfb (its first picture must equal the headless runner's, as in the desktop test, and
# its window must carry the 64-pixel launcher icon), closed with Ctrl+Q, then purged, leaving no
# file behind. Needs root (apt); refuses to touch a vantrel package installed before it.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" -ne 0 ]; then
  echo "deb_test: SKIPPED: installing a package needs root"
  exit 0
fi
source tools/lib/packages.sh
fail_prefix="deb_test: FAIL: "
source tools/lib/work.sh
source tools/lib/display.sh
tools/lib/deps.sh "${DEB_PACKAGES[@]}" xvfb xdotool x11-utils imagemagick
if dpkg-query -W -f='${Status}' vantrel 2>/dev/null | grep -q "installed"; then
  echo "deb_test: a vantrel package is installed already; remove it first" >&2
  exit 1
fi

work_folder
installed=0
at_exit '[ "$installed" -eq 0 ] || apt-get purge -y -qq vantrel >/dev/null 2>&1'
# Every file in the places the package writes to, to compare before and after.
places=(/usr/games /usr/share/applications /usr/share/icons/hicolor /usr/share/metainfo
  /usr/share/man/man6 /usr/share/doc/vantrel)
snapshot() {
  find "${places[@]}" -not -name icon-theme.cache 2>/dev/null | sort >"$1" || true
}

tools/deb.sh
snapshot "$work/before"

export DEBIAN_FRONTEND=noninteractive
(cd out/deb && apt install -y -o DPkg::Lock::Timeout=600 ./vantrel_*.deb) >"$work/apt.log" 2>&1 ||
  fail "apt install failed: $(tail -20 "$work/apt.log")"
installed=1
program=/usr/games/vantrel
[ -x "$program" ] || fail "no $program"
"$program" --version | grep -q '^vantrel ' || fail "the installed program does not run"
for f in /usr/share/applications/vantrel.desktop /usr/share/metainfo/org.example.vantrel.metainfo.xml \
  /usr/share/man/man6/vantrel.6.gz /usr/share/icons/hicolor/16x16/apps/vantrel.png \
  /usr/share/icons/hicolor/256x256/apps/vantrel.png; do
  [ -f "$f" ] || fail "the package installed no $f"
done
grep -qxF "Exec=$program" /usr/share/applications/vantrel.desktop ||
  fail "the desktop entry does not start $program"
# `man 6 vantrel` finds the page, with its sections, and man has no warning about it.
MANWIDTH=80 man --warnings -P cat 6 vantrel >"$work/man.txt" 2>"$work/man.log" ||
  fail "man 6 vantrel failed: $(cat "$work/man.log")"
[ ! -s "$work/man.log" ] || fail "man 6 vantrel warns: $(cat "$work/man.log")"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EVENTS FILE" FILES ENVIRONMENT "EXIT STATUS" \
  EXAMPLES; do
  grep -qx "$section" "$work/man.txt" || fail "man 6 vantrel shows no $section section"
done
echo "deb_test: installed"

# The installed program on a display of its own, picked free by the server.
display_start 1024x768
session_private
game_pid=
at_exit 'stop_pids $game_pid'
scale=2
present_log=$work/present.log
: >"$present_log"
VANTREL_PRESENT_LOG=$present_log "$program" --seed 1 --scale $scale --frame-ms 0 \
  >"$work/game.out" 2>&1 &
game_pid=$!
wait_window '^Vantrel$' 'presented "$game_pid" "$present_log" "$work/game.out"'
eval "$(xdotool getwindowgeometry --shell "$window")" # X Y WIDTH HEIGHT

# The first picture, sampled back to screen size, is the headless runner's for the same seed.
echo "seed 1" >"$work/start.events"
"$program" --headless --events "$work/start.events" --png "$work/expected.png" ||
  fail "the installed program's headless runner failed"
diff=
for _ in $(seq 40); do
  photograph "$X" "$Y" "$scale" "$work/full.png" "$work/shot.png"
  diff=$(differing "$work/shot.png" "$work/expected.png")
  [ "$diff" = 0 ] && break
  sleep 0.1
done
[ "$diff" = 0 ] || fail "the first picture differs from the headless one in $diff pixels"
echo "deb_test: the installed program's first picture is right"
# The icon is the window's property, set as the window system hands the host its icon: read until
# it is there (a loaded X server can answer after the first picture), for up to 10 s.
icon=
for _ in $(seq 100); do
  icon=$(xprop -id "$window" _NET_WM_ICON 2>/dev/null | head -n1 || true)
  [[ "$icon" == *'Icon (64 x 64)'* ]] && break
  sleep 0.1
done
[[ "$icon" == *'Icon (64 x 64)'* ]] ||
  fail "the window does not carry the 64-pixel launcher icon (${icon:-no _NET_WM_ICON})"

# Ctrl+Q as a player types it: with no window manager the keyboard follows the pointer, so the
# pointer goes over the status row (where it taps nothing) first.
xdotool mousemove $((X + 120 * scale)) $((Y + 290 * scale))
xdotool key ctrl+q
wait_gone "$game_pid" || fail "Ctrl+Q did not end the program"
wait "$game_pid" || fail "the program exited with $?"
game_pid=

apt-get purge -y -qq -o DPkg::Lock::Timeout=600 vantrel >"$work/purge.log" 2>&1 ||
  fail "apt purge failed: $(tail -20 "$work/purge.log")"
installed=0
if dpkg-query -W -f='${Status}' vantrel 2>/dev/null | grep -q "installed"; then
  fail "vantrel is still installed after the purge"
fi
snapshot "$work/after"
diff -u "$work/before" "$work/after" >"$work/left.diff" ||
  fail "the purge left files behind or took others: $(cat "$work/left.diff")"
echo "deb_test: ok: built, installed, played its first picture, purged without a trace"
