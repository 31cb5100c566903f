# shellcheck shell=bash
# args.sh: reading the command line of a tool script (sourced, bash). The usage errors end the
# script with 2, naming it.

# option_value NAME WHAT OPTION [VALUE...]: called with the arguments from an option on; sets
# the variable NAME to the value that follows OPTION, or says that OPTION needs WHAT.
option_value() {
  [ $# -ge 4 ] || {
    echo "${0##*/}: $3 needs $2" >&2
    exit 2
  }
  printf -v "$1" '%s' "$4"
}

# unknown_argument ARG: says so, shows the script's usage (its function `usage`) and ends.
unknown_argument() {
  echo "${0##*/}: unknown argument '$1'" >&2
  usage
  exit 2
}
