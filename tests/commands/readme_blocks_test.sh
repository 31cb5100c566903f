#!/usr/bin/env bash
# readme_blocks_test.sh SOURCE_DIR: every sh block of the README, run as written from a fresh copy
# of the checkout (the files git knows of, committed or not, and nothing a build left), in the
# README's order, as a newcomer would: Play opens the window (on a private Xvfb, closed with
# Ctrl+Q), Headless builds what it runs and prints the score the README states, the page is
# served and answers, and the Windows build prints the path of its program. As root the headless
# block runs again as a plain user (nobody) in a copy of that user's own. Blocks that this suite
# cannot run inside itself are named and left to their own checks: the Debian package
# (tools/deb_test.sh) and the test command (tools/test.sh runs this suite). A block this test does
# not know fails it, so a new one gets a check here.
set -euo pipefail
source_dir=$(cd "${1:?usage: readme_blocks_test.sh SOURCE_DIR}" && pwd)
source "$(dirname "$0")/../../tools/lib/work.sh"
source "$(dirname "$0")/../../tools/lib/display.sh"
needs "xvfb xdotool curl git" Xvfb xdotool curl git
git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1 ||
  { echo "SKIPPED: $source_dir is not a git checkout"; exit 77; }
work_folder
readme=$source_dir/README.md

# fresh_copy DIR: the checkout's files as a clone would have them, uncommitted changes included.
fresh_copy() {
  mkdir -p "$1"
  (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
    xargs -0 -I{} sh -c 'test -e "{}" && printf "%s\0" "{}"' | tar -c --null -T -) |
    tar -x -C "$1"
}
fresh_copy "$work/clone"

# The blocks, each into a file of its own, numbered in the README's order.
awk -v dir="$work" '/^```sh$/ { n++; grab = 1; next } grab && /^```$/ { grab = 0; next }
  grab { print > (dir "/block" n ".sh") }' "$readme"
blocks=$(find "$work" -maxdepth 1 -name 'block*.sh' | wc -l)
[ "$blocks" -ge 5 ] || fail "found only $blocks sh blocks in the README"

# run_block FILE LOG: the block as written, from the copy's top folder.
run_block() {
  (cd "$work/clone" && bash -euo pipefail "$1") >"$2" 2>&1 ||
    fail "the block failed: $(cat "$1") -> $(tail -20 "$2")"
}

# The headless block: builds, plays, prints the score of its last frame, which the README states.
check_headless() { # check_headless LOG
  local printed stated
  printed=$(sed -n 's/^"score":\([0-9]*\)$/\1/p' "$1" | tail -n1)
  [ -n "$printed" ] || fail "the headless block printed no score: $(tail -5 "$1")"
  stated=$(tr '\n' ' ' <"$readme" | grep -o 'The block prints `"score":[0-9]*`' |
    grep -o '[0-9]*' || true)
  [ "$printed" = "$stated" ] ||
    fail "the headless block prints score $printed, the README says it prints '${stated:-nothing}'"
  tr '\n' ' ' <"$readme" | grep -q "ends with a score of $printed\b" ||
    fail "the README does not say the headless game ends with a score of $printed"
  local out
  out=$(tail -n1 "$1")
  [ -s "$out/game.png" ] && [ -s "$out/game.jsonl" ] || fail "no game.png or game.jsonl in '$out'"
}

ran=()
for n in $(seq "$blocks"); do
  block=$work/block$n.sh
  first=$(head -n1 "$block")
  log=$work/block$n.log
  case "$first" in
    "tools/play.sh")
      # The window on a private display, with the user's folders inside the work folder.
      display_start 1024x768
      session_private
      (cd "$work/clone" && exec bash "$block") >"$log" 2>&1 &
      player=$!
      at_exit 'stop_pids "$player"'
      # The build first (minutes on a loaded machine), then the window.
      until grep -q 'Linking CXX executable app/vantrel' "$log"; do
        kill -0 "$player" 2>/dev/null || fail "play.sh ended: $(tail -20 "$log")"
        sleep 0.2
      done
      wait_window '^Vantrel$' 'kill -0 "$player" 2>/dev/null || fail "play.sh ended: $(tail -20 "$log")"'
      # Built and running: Ctrl+Q quits, with 0.
      eval "$(xdotool getwindowgeometry --shell "$window")" # X Y WIDTH HEIGHT
      # With no window manager the keys go to the window under the pointer.
      xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) key ctrl+q
      status=0
      wait "$player" || status=$?
      [ "$status" -eq 0 ] || fail "the game ended with $status after Ctrl+Q: $(tail -5 "$log")"
      ran+=("Play")
      ;;
    "tools/play.sh --version"*)
      run_block "$block" "$log"
      grep -qx 'vantrel [0-9.]*' "$log" || fail "the headless block's build printed no version"
      check_headless "$log"
      ran+=("Headless")
      ;;
    "tools/web.sh --serve")
      command -v emcc >/dev/null || { echo "skipped the page: no emcc"; continue; }
      # On a free port: 8080 may be taken on a shared machine.
      sed 's/^tools\/web.sh --serve$/tools\/web.sh --serve --port 0/' "$block" >"$block.port"
      (cd "$work/clone" && exec bash "$block.port") >"$log" 2>&1 &
      server=$!
      at_exit 'stop_pids "$server"'
      url=
      until [ -n "$url" ]; do
        kill -0 "$server" 2>/dev/null || fail "web.sh --serve ended: $(tail -20 "$log")"
        sleep 0.1
        url=$(sed -n 's|^Serving it at \(http://[^ ]*\) .*|\1|p' "$log")
      done
      curl -fsS -o "$work/index.html" "$url?seed=1" || fail "the served page does not answer"
      grep -q '<canvas' "$work/index.html" || fail "the served page has no canvas"
      stop_pids "$server"
      ran+=("In a browser")
      ;;
    "tools/windows.sh")
      command -v x86_64-w64-mingw32-g++ >/dev/null || { echo "skipped Windows: no mingw-w64"; continue; }
      run_block "$block" "$log"
      exe=$(tail -n1 "$log")
      [ "$exe" = "$work/clone/build-windows/vantrel.exe" ] && [ -s "$exe" ] ||
        fail "windows.sh did not print the path of the program it built: $(tail -5 "$log")"
      ran+=("On Windows")
      ;;
    "tools/deb.sh")
      echo "left to tools/deb_test.sh: $(tr '\n' ';' <"$block")"
      ;;
    "tools/test.sh")
      echo "left to tools/test.sh itself: $(tr '\n' ';' <"$block")"
      ;;
    *) fail "a README block this test does not know: $(cat "$block")" ;;
  esac
done

# As a plain user, in a fresh copy that user owns: the headless block builds and plays the same.
if [ "$(id -u)" -eq 0 ] && id nobody >/dev/null 2>&1 && command -v runuser >/dev/null; then
  plain=$work/plain
  mkdir -p "$plain"
  fresh_copy "$plain/clone"
  chmod 755 "$work" "$plain"
  chown -R nobody "$plain"
  headless=$(grep -l '^tools/play.sh --version' "$work"/block*.sh | head -n1)
  cp "$headless" "$plain/headless.sh"
  (cd "$plain/clone" && runuser -u nobody -- env HOME="$plain" TMPDIR="$plain" \
    bash -euo pipefail "$plain/headless.sh") >"$work/plain.log" 2>&1 ||
    fail "the headless block failed as a plain user: $(tail -20 "$work/plain.log")"
  check_headless "$work/plain.log"
  ran+=("Headless as nobody")
fi
echo "ok: the README's blocks ran from a fresh copy: ${ran[*]}"
