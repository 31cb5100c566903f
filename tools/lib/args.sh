# shellcheck shell=bash
# args.sh: reading the command line of a tool script (sourced, bash).

# option_needs WHAT OPTION [VALUE...]: called with the arguments from an option on; ends the
# script with 2 ("SCRIPT: OPTION needs WHAT" on stderr) when no value follows the option.
option_needs() {
  [ $# -ge 3 ] && return 0
  echo "${0##*/}: $2 needs $1" >&2
  exit 2
}
