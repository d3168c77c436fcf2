# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the link scenarios: builds small C programs with the target's C
# driver against the installed header and libraries, as a user would, and
# runs them on the target (under its emulator when cross-compiling).
#
#   SCENARIO.sh --cc=CC [--cflags=FLAGS] [--python=P] --ar=A --include=DIR
#               --lib=DIR --loader=PATH --libc-needed=SONAME --work=DIR
#               --linkage=LINKAGE [--cannot-link-large-got=REASON]
#               [-- EMULATOR...]
#
# FLAGS are the build's C flags, as one word; P is a Python that runs the
# ELF reader; the loader and the C library's SONAME are what a dynamically
# linked program must name. LINKAGE is static, static-pie, shared or a word
# of the scenario's own. REASON, from the ABI's entry, is why the toolchain links
# no program with a large GOT at all.
source "$(dirname "${BASH_SOURCE[0]}")/../../lib/testlib.sh"
parse_args "SCENARIO.sh --cc=CC [--cflags=FLAGS] [--python=P] --ar=A --include=DIR \
  --lib=DIR --loader=PATH --libc-needed=SONAME --work=DIR --linkage=LINKAGE \
  [--cannot-link-large-got=REASON] [-- EMULATOR...]" "$@"
read -ra cflags <<<"$cflags"
emulator=("${rest[@]}")
# The scenario's own sources sit beside it.
sources=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work"

# The C driver as a user runs it, with the build's flags and this
# project's warnings.
user_cc() {
  "$cc" "${cflags[@]}" -O2 -Wall -Wextra -Werror -I"$include" "$@"
}

# link OUTPUT static|static-pie|shared SOURCE-OR-ARGUMENT...
# Links against the installed archive or shared library (named last, after
# the arguments in their order) and makes sure the result really is what
# the scenario claims to test.
link() {
  local output=$1 how=$2
  shift 2
  if [[ $how == static || $how == static-pie ]]; then
    local pie_flag=""
    [[ $how == static-pie ]] && pie_flag=-fPIE
    user_cc $pie_flag -"$how" -o "$output" "$@" -L"$lib" -lprogname || return 1
    local interpreter needed type
    interpreter=$(elf_check interpreter "$output") || return 1
    needed=$(elf_check needed "$output") || return 1
    type=$(elf_check type "$output") || return 1
    if [[ -n $interpreter || -n $needed ]]; then
      echo "$output is not statically linked: loader '$interpreter', needs '$needed'" >&2
      return 1
    fi
    # A static PIE is a shared object's type, relocated by its own start.
    local want_type=EXEC
    [[ $how == static-pie ]] && want_type=DYN
    if [[ $type != "$want_type" ]]; then
      echo "$output is of ELF type $type, expected $want_type for -$how" >&2
      return 1
    fi
  else
    user_cc -o "$output" "$@" -L"$lib" -Wl,-rpath,"$lib" -lprogname || return 1
    local needed interpreter
    needed=$(elf_check needed "$output") || return 1
    interpreter=$(elf_check interpreter "$output") || return 1
    if ! grep -qxF libprogname.so.1 <<<"$needed"; then
      echo "$output does not load libprogname.so.1" >&2
      return 1
    fi
    if ! grep -qxF "$libc_needed" <<<"$needed"; then
      echo "$output does not need the C library $libc_needed: $needed" >&2
      return 1
    fi
    if [[ $interpreter != "$loader" ]]; then
      echo "$output asks for the loader '$interpreter', expected '$loader'" >&2
      return 1
    fi
  fi
}

# run [VAR=VALUE...] -- PROGRAM [ARGUMENT...]
# Runs with the variables set for the program alone: QEMU user mode's -E
# keeps them (LD_PRELOAD above all) away from the emulator itself. Standard
# output and error land in $work/stdout and $work/stderr; the exit status is
# in $status.
run() {
  local variables=()
  while [[ $1 != -- ]]; do variables+=("$1"); shift; done
  shift
  local command=()
  if ((${#emulator[@]})); then
    command=("${emulator[@]}")
    local variable
    for variable in "${variables[@]}"; do command+=(-E "$variable"); done
  else
    command=(env "${variables[@]}")
  fi
  status=0
  "${command[@]}" "$@" >"$work/stdout" 2>"$work/stderr" || status=$?
}

# expect WHAT STATUS STDOUT STDERR: the last run ended so (outputs compared
# up to trailing newlines).
expect() {
  local what=$1 want_status=$2 want_stdout=$3 want_stderr=$4 ok=1
  if [[ $status != "$want_status" ]]; then
    fail "$what: exit status $status, expected $want_status"
    ok=0
  fi
  if [[ $(<"$work/stdout") != "$want_stdout" ]]; then
    fail "$what: standard output differs"
    ok=0
  fi
  if [[ $(<"$work/stderr") != "$want_stderr" ]]; then
    fail "$what: standard error differs"
    ok=0
  fi
  if ((ok)); then
    pass "$what"
  else
    printf '%s\n' "--- expected stdout:" "$want_stdout" "--- stdout:" "$(<"$work/stdout")" \
      "--- expected stderr:" "$want_stderr" "--- stderr:" "$(<"$work/stderr")"
  fi
}
