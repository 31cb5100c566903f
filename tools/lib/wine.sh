# wine.sh: a private Wine prefix for a script, between work.sh's work folder and Wine (sourced,
# bash, after work.sh's work_folder and, for the X11 driver, display.sh's display_start).
# wine_prefix makes the prefix fresh inside the work folder, with every cache there too, as on a
# new machine; at exit that prefix's wineserver ends every program it runs.
# shellcheck shell=bash disable=SC2154

# needs_windows_build FILE: ends with 77 (skipped) when the Windows build is not there.
needs_windows_build() {
  [ -n "$1" ] && [ -f "$1" ] && return 0
  echo "SKIPPED: no Windows build (install Debian's g++-mingw-w64-x86-64 and configure again)"
  exit 77
}

# wine_prefix windowed|null: makes $work/prefix with wineboot and waits for it. windowed: Wine's
# X11 driver on $DISPLAY with Managed=N: with no window manager Wine places, stacks, activates
# and frames its windows itself, as Windows does. null: the null graphics driver, with no display.
wine_prefix() {
  export WINEPREFIX=$work/prefix
  export WINEDLLOVERRIDES="mscoree,mshtml=" # no prompts for Mono or Gecko
  export WINEDEBUG=-all
  export XDG_CACHE_HOME=$work/cache
  # Wine keeps its server's socket folder under TMPDIR, which work.sh keeps in the work folder.
  [ "${TMPDIR:-}" = "$work/tmp" ] || fail "wine_prefix: TMPDIR is not the work folder's"
  local key value
  case "$1" in
    windowed) key='HKCU\Software\Wine\X11 Driver' value='/v Managed /d N' ;;
    null)
      unset DISPLAY WAYLAND_DISPLAY # the null driver needs no display; never touch one by mistake
      key='HKCU\Software\Wine\Drivers' value='/v Graphics /d null'
      ;;
    *) fail "wine_prefix: windowed or null, not '$1'" ;;
  esac
  at_exit 'wineserver -k 2>/dev/null'
  wineboot --init >"$work/wineboot.log" 2>&1 ||
    fail "wineboot failed: $(tail -n 5 "$work/wineboot.log")"
  # The prefix's first start is done only when its server is idle; on a loaded machine a write
  # to the registry before then can fail without a word, so it waits and tries again.
  wineserver -w
  local try
  for try in 1 2 3; do
    # shellcheck disable=SC2086 # the value's words are reg's own arguments
    wine reg add "$key" $value /f >"$work/reg.log" 2>&1 && break
    [ "$try" -lt 3 ] || fail "cannot set the $1 driver: $(cat "$work/reg.log")"
    wineserver -w
    sleep 1
  done
  wineserver -w
}
