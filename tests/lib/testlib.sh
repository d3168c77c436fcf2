# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# What every test script shares: its arguments, its verdicts and their
# count, steps run into a log, and the tree's ELF reader. Sourced first:
#
#   source "$(dirname "$0")/../../lib/testlib.sh"
#   parse_args "NAME.sh --work=DIR [--flags=FLAGS] [-- EMULATOR...]" "$@"
#   ...; pass "what held"; fail "what did not"; ...
#   finish
set -euo pipefail

testlib_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# The tree the script belongs to.
source_dir=$(cd "$testlib_dir/../.." && pwd)

# parse_args USAGE ARGUMENT...: the arguments are --NAME=VALUE words, and
# the words after a lone --, which go to the array `rest`. USAGE is the
# script's usage line and the one list of its options: each --NAME=
# there sets the variable NAME (dashes as underscores); one in [brackets]
# may be left out (its variable is then empty), one followed by "..." may
# be given again (its variable is an array). Anything else is refused with
# the usage line.
parse_args() {
  local _usage=$1 _word _words _name _value _names=() _required=() _repeated=()
  shift
  read -ra _words <<<"$_usage"
  for _word in "${_words[@]}"; do
    [[ $_word =~ ^(\[?)--([a-z][a-z0-9-]*)= ]] || continue
    _name=${BASH_REMATCH[2]//-/_}
    _names+=("$_name")
    [[ -n ${BASH_REMATCH[1]} ]] || _required+=("$_name")
    [[ $_word != *... ]] || _repeated+=("$_name")
  done
  # Nothing comes from the environment by accident.
  for _name in "${_names[@]}"; do
    unset "$_name"
    if [[ " ${_repeated[*]} " == *" $_name "* ]]; then
      declare -ga "$_name=()"
    fi
  done
  rest=()
  while (($#)); do
    case $1 in
      --) shift; rest=("$@"); break ;;
      --*=*)
        _name=${1%%=*}
        _name=${_name#--}
        _name=${_name//-/_}
        _value=${1#*=}
        if [[ " ${_names[*]} " != *" $_name "* ]]; then
          usage_error "$_usage" "unknown option ${1%%=*}"
        elif [[ " ${_repeated[*]} " == *" $_name "* ]]; then
          eval "$_name+=(\"\$_value\")"
        else
          printf -v "$_name" '%s' "$_value"
        fi
        ;;
      *) usage_error "$_usage" "unexpected argument '$1'" ;;
    esac
    shift
  done
  for _name in "${_required[@]}"; do
    [[ -v $_name ]] || usage_error "$_usage" "--${_name//_/-}= is needed"
  done
  # An option not given is empty; a repeatable one stays an empty array,
  # which [[ -v ]] does not see as set.
  for _name in "${_names[@]}"; do
    [[ " ${_repeated[*]} " == *" $_name "* || -v $_name ]] || printf -v "$_name" '%s' ""
  done
}

usage_error() {
  echo "$2" >&2
  echo "usage: $1" >&2
  exit 2
}

passes=0 failures=0
pass() { echo "ok: $1"; passes=$((passes + 1)); }
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }

# finish: the closing count line; the script fails if any check did.
finish() {
  echo "$passes passed, $failures failed"
  ((failures == 0)) || exit 1
  exit 0
}

# give_up WHAT: a failure after which nothing else can be checked.
give_up() {
  fail "$1"
  finish
}

# run_logged LOG COMMAND...: runs COMMAND with its output in LOG; if it
# fails, says so, shows the end of LOG and returns its status.
run_logged() {
  local log=$1 status=0
  shift
  "$@" >"$log" 2>&1 || status=$?
  if ((status != 0)); then
    echo "--- exit status $status: $*"
    echo "--- the last lines of $log:"
    tail -n 60 "$log"
  fi
  return $status
}

# elf_check COMMAND ARGUMENT...: the tree's ELF reader (tests/elf), on the
# Python given with --python= or Debian's own, which has pyelftools.
elf_check() {
  "${python:-/usr/bin/python3}" "$source_dir/tests/elf/elf_check.py" "$@"
}
