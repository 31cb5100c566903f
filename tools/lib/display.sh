# display.sh: a private X display for a script, between work.sh's work folder and the X tools
# (sourced, bash, after work.sh's work_folder). display_start runs Xvfb on a display the server
# picks free, and jwm on it if asked; both end at exit. Then a private session for the program,
# finding and waiting for windows, photographing the screen and comparing pictures.
# (The at_exit commands are quoted to be evaluated at exit; $work is work.sh's.)
# shellcheck shell=bash disable=SC2016,SC2154

# display_start WIDTHxHEIGHT [jwm]: Xvfb at that size (24 bits), exported as DISPLAY; with jwm, a
# window manager on it too (it reads its configuration from HOME: an empty one of the work folder
# gives its defaults). Waits for both to be up.
display_start() {
  local end=$((SECONDS + 30))
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  display_xvfb_pid=$!
  exec 3>&-
  at_exit 'stop_pids "$display_xvfb_pid"'
  until [ -s "$work/display" ]; do
    kill -0 "$display_xvfb_pid" 2>/dev/null && [ "$SECONDS" -lt "$end" ] ||
      fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    sleep 0.05
  done
  DISPLAY=:$(head -n1 "$work/display")
  export DISPLAY
  [ "${2:-}" = jwm ] || return 0
  export HOME=$work/home
  mkdir -p "$HOME"
  jwm >"$work/jwm.log" 2>&1 &
  display_wm_pid=$!
  at_exit 'stop_pids "$display_wm_pid"'
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    kill -0 "$display_wm_pid" 2>/dev/null && [ "$SECONDS" -lt "$end" ] ||
      fail "jwm did not start: $(cat "$work/jwm.log")"
    sleep 0.05
  done
}

# session_private: the program's per-user folders inside the work folder: the single-instance
# rendezvous (XDG_RUNTIME_DIR) and the remembered window settings (XDG_CONFIG_HOME).
session_private() {
  export XDG_RUNTIME_DIR=$work/run
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  export XDG_CONFIG_HOME=$work/config
}

# find_window NAME [SEARCH_OPTION...]: the first window whose title matches the regular
# expression NAME (xdotool search options may narrow it), or nothing.
find_window() {
  local name=$1
  shift
  xdotool search "$@" --name "$name" 2>/dev/null | head -n1 || true
}

# count_windows NAME [SEARCH_OPTION...]: how many windows' titles match NAME (xdotool search
# options may narrow it).
count_windows() {
  local name=$1
  shift
  xdotool search "$@" --name "$name" 2>/dev/null | wc -l || true
}

# one_window NAME WHAT [SEARCH_OPTION...]: waits up to 5 s for a window titled NAME, then ends the
# script, saying "WHAT: N windows", unless there is exactly one.
one_window() {
  local name=$1 what=$2 count=0
  shift 2
  for _ in $(seq 100); do
    count=$(count_windows "$name" "$@")
    [ "$count" -ge 1 ] && break
    sleep 0.05
  done
  [ "$count" -eq 1 ] || fail "$what: $count windows"
}

# wait_window NAME [READY [SEARCH_OPTION...]]: waits up to 30 s for a window titled NAME and sets
# $window. READY, a command evaluated at every look, must hold too; it may end the script itself
# (say, when the program it waits for has ended).
wait_window() {
  local name=$1 ready=${2:-true} title end=$((SECONDS + 30))
  shift $(($# < 2 ? $# : 2))
  title=${name#^}
  title=${title%\$}
  while :; do
    window=$(find_window "$name" "$@")
    if eval "$ready"; then
      [ -z "$window" ] || return 0
    elif [ -n "$window" ] && [ "$SECONDS" -ge "$end" ]; then
      fail "the window titled $title never became ready"
    fi
    [ "$SECONDS" -lt "$end" ] || fail "no window titled $title appeared"
    sleep 0.05
  done
}

# presented PID LOG OUTPUT: whether the program PID has presented a frame (its present log LOG,
# VANTREL_PRESENT_LOG, is not empty); ends the script, showing its OUTPUT, if it has ended.
presented() {
  kill -0 "$1" 2>/dev/null || fail "the program ended at start: $(cat "$3")"
  [ -s "$2" ]
}

# wait_no_window NAME: waits up to 30 s until no window's title matches NAME; false if one stays.
wait_no_window() {
  local end=$((SECONDS + 30))
  while [ -n "$(find_window "$1")" ]; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.05
  done
}

# settle_present LOG [PAUSE]: waits until the program has presented no frame for PAUSE seconds
# (0.15), reading its present log (VANTREL_PRESENT_LOG, a line a frame): the step has played out.
settle_present() {
  local before after
  after=$(wc -l <"$1")
  for _ in $(seq 100); do
    sleep "${2:-0.15}"
    before=$after
    after=$(wc -l <"$1")
    [ "$before" = "$after" ] && return 0
  done
  fail "the window never settled"
}

# photograph X Y SCALE FULL SMALL: the 240 x 322 screen as the window shows it at SCALE with its
# top-left at X,Y of the root window: FULL as shown, SMALL sampled back down to screen size.
photograph() {
  import -window root -crop "$((240 * $3))x$((322 * $3))+$1+$2" +repage "$4"
  convert "$4" -sample '240x322!' "$5"
}

# differing A B: how many pixels differ between pictures A and B (compare's message if it fails).
differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }
