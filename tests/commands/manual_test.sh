#!/usr/bin/env bash
# manual_test.sh SOURCE_DIR VANTREL: the manual page (docs/vantrel.6) is clean for mandoc's lint
# and for man's warnings, has the sections a reader looks for, and names every flag of the
# program's --help and every event form it lists; the README names every flag too.
set -euo pipefail
source_dir=${1:?usage: manual_test.sh SOURCE_DIR VANTREL}
vantrel=${2:?usage: manual_test.sh SOURCE_DIR VANTREL}
source "$(dirname "$0")/../../tools/lib/work.sh"
needs "mandoc man-db" mandoc man
work_folder
page=$source_dir/docs/vantrel.6

mandoc -Tlint -W style "$page" >"$work/lint.log" 2>&1 || fail "mandoc -Tlint: $(cat "$work/lint.log")"
# man --warnings passes groff's warnings on to stderr; the rendered page itself goes nowhere.
MANWIDTH=80 man --warnings -E UTF-8 -l "$page" >"$work/page.txt" 2>"$work/warnings.log"
[ ! -s "$work/warnings.log" ] || fail "man --warnings: $(cat "$work/warnings.log")"

for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EVENTS FILE" FILES ENVIRONMENT "EXIT STATUS" \
  EXAMPLES; do
  grep -qx "\.SH \"\?$section\"\?" "$page" || fail "the manual has no $section section"
done
for word in window.conf XDG_CONFIG_HOME XDG_RUNTIME_DIR TMPDIR Reset Ctrl+A Ctrl+Q F11 OK; do
  grep -qF "$word" "$work/page.txt" || fail "the manual never says $word"
done

"$vantrel" --help >"$work/help.txt"
# The flags: the first word of each option line of --help.
flags=$(sed -n 's/^  \(--[a-z-]*\).*/\1/p' "$work/help.txt")
[ "$(wc -w <<<"$flags")" -gt 5 ] || fail "found no flags in --help: $(cat "$work/help.txt")"
for flag in $flags; do
  # In the page's source every '-' of a flag is written '\-'.
  grep -qF -- "${flag//-/\\-}" "$page" || fail "the manual does not name $flag"
  grep -qE -- "(^|[^a-z-])$flag([^a-z-]|\$)" "$source_dir/README.md" ||
    fail "the README does not name $flag"
done
# The event forms: the first word of each alternative in --help's "Events" list.
events=$(sed -n '/^Events/,/^[^ E]/p' "$work/help.txt" | grep '^ ' | tr '|' '\n' |
  awk '{ print $1 }' | sort -u)
[ "$(wc -w <<<"$events")" -gt 5 ] || fail "found no events in --help: $(cat "$work/help.txt")"
sed -n '/^EVENTS FILE/,/^FILES/p' "$work/page.txt" >"$work/events.txt"
for event in $events; do
  grep -qw -- "$event" "$work/events.txt" || fail "the manual's EVENTS FILE does not list $event"
done
echo "ok: the manual is clean and names $(wc -w <<<"$flags") flags and $(wc -w <<<"$events") events"
