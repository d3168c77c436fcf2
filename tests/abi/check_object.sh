#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Reads one object of the installed static archive back with the target's
# readelf and checks the rules every object of this library keeps: built for
# the target as position-independent code, one defined entry point with the
# expected binding, references only to what it is allowed to reach (the
# process-wide variable through the GOT), no C++ runtime, no libgcc helpers,
# no static constructors. Every broken rule is reported, then the exit
# status is 1.
#
#   check_object.sh --readelf=R --ar=A --archive=LIB.a --member=NAME.cpp.o
#     --class=ELF64 --data="big endian" --machine="Sparc v9"
#     --defines=NAME:TYPE:BIND:VIS
#     [--references=NAME=VIS,...]   allowed, and each one required
#     [--may-reference=GLOB=VIS,...] allowed, not required
#     --pic-code-relocs=GLOB,...     relocation kinds position-independent
#                                    code may use in executable sections
#     --got-relocs=RELSECTION:TYPE,... how a default-visibility variable is
#                                    reached through the GOT (globs)
#     [--pc-thunks=GLOB]             the compiler's PC-reading helpers
#     [--linker-defined=NAME,...]    symbols the static linker defines
#     [--pic-paired-relocs=TYPE:PARTNER,...] a TYPE relocation is
#                                    position-independent where the same
#                                    section has a PARTNER one against the
#                                    same symbol
set -euo pipefail
source "$(dirname "$0")/elf_tables.sh"

references='' may_reference='' pc_thunks='' linker_defined='' pic_paired_relocs=''
for arg; do
  case $arg in
    --readelf=*) READELF=${arg#*=} ;;
    --ar=*) ar=${arg#*=} ;;
    --archive=*) archive=${arg#*=} ;;
    --member=*) member=${arg#*=} ;;
    --class=*) class=${arg#*=} ;;
    --data=*) data=${arg#*=} ;;
    --machine=*) machine=${arg#*=} ;;
    --defines=*) defines=${arg#*=} ;;
    --references=*) references=${arg#*=} ;;
    --may-reference=*) may_reference=${arg#*=} ;;
    --pic-code-relocs=*) pic_code_relocs=${arg#*=} ;;
    --got-relocs=*) got_relocs=${arg#*=} ;;
    --pc-thunks=*) pc_thunks=${arg#*=} ;;
    --linker-defined=*) linker_defined=${arg#*=} ;;
    --pic-paired-relocs=*) pic_paired_relocs=${arg#*=} ;;
    *) echo "unknown argument: $arg" >&2; exit 2 ;;
  esac
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
object=$work/$member

copies=$("$ar" t "$archive" | grep -cxF "$member" || true)
if [[ $copies != 1 ]]; then
  echo "FAIL [member] $archive holds $copies members named $member"
  exit 1
fi
"$ar" p "$archive" "$member" >"$object"

elf_symbols "$object" >"$work/symbols"
elf_relocations "$object" >"$work/relocations"
elf_sections "$object" >"$work/sections"
elf_comdat_members "$object" >"$work/comdat"

matches_any() { # WORD GLOB,GLOB...
  local glob
  local -a globs
  IFS=, read -ra globs <<<"$2"
  for glob in "${globs[@]}"; do
    # shellcheck disable=SC2053 # the right side is a glob on purpose
    [[ $1 == $glob ]] && return 0
  done
  return 1
}

# --- The file is what the target loads, and relocatable.
elf_header_check "$object" "$class" "$data" "$machine" REL

linker_defined_symbol() { [[ ,$linker_defined, == *,"$1",* ]]; }

# Whether relocation TYPE against SYMBOL in SECTION completes a pair whose
# other half is position-independent (mips o32: GOT16 gives a local
# symbol's 64 KiB page from the GOT, LO16 adds the offset within it).
paired_with_pic_reloc() { # SECTION TYPE SYMBOL
  local pair
  local -a pairs
  IFS=, read -ra pairs <<<"$pic_paired_relocs"
  for pair in "${pairs[@]}"; do
    [[ $2 == "${pair%%:*}" ]] && grep -qxF "$1 ${pair#*:} $3" "$work/relocations" && return 0
  done
  return 1
}

# --- Position-independent code: every relocation in an executable section
# is PC-relative or goes through the GOT or PLT; an absolute one would need
# the text patched at load time. A linker-defined base (mips's _gp_disp) is
# an offset from the code's own address whatever the relocation's kind, and
# the static linker resolves it.
pic_ok=1
declare -A executable
while read -r _ name flags; do
  [[ $flags == *X* ]] && executable[$name]=1
done <"$work/sections"
while read -r section type symbol; do
  target=${section#.rela}
  [[ $target == "$section" ]] && target=${section#.rel}
  [[ -n ${executable[$target]:-} ]] || continue
  linker_defined_symbol "$symbol" && continue
  paired_with_pic_reloc "$section" "$type" "$symbol" && continue
  matches_any "$type" "$pic_code_relocs" ||
    { fail pic "$type against $symbol in $target is not position-independent"; pic_ok=0; }
done <"$work/relocations"
((pic_ok)) && pass pic

# --- Exactly one defined symbol of global or weak binding: the entry point.
IFS=: read -r want_name want_type want_bind want_vis <<<"$defines"
found=0 defines_ok=1
while read -r type bind vis ndx value name; do
  [[ $bind == LOCAL || $ndx == UND ]] && continue
  if [[ $name == "$want_name" ]]; then
    found=$((found + 1))
    want_ndx=$ndx want_value=$value
    [[ "$type $bind $vis" == "$want_type $want_bind $want_vis" ]] ||
      { fail defines "$name is $type $bind $vis, expected $want_type $want_bind $want_vis"; defines_ok=0; }
  elif [[ -n $pc_thunks && $name == $pc_thunks ]] && grep -qx "$ndx" "$work/comdat"; then
    # PIC code on this target reads its own address through a tiny
    # compiler-generated function. Every object carries a copy, hidden and
    # in a COMDAT group so the linker keeps one; it is never exported.
    [[ $vis == HIDDEN ]] ||
      { fail defines "PC thunk $name is $vis, expected HIDDEN"; defines_ok=0; }
  else
    fail defines "unexpected defined symbol $name ($type $bind $vis)"
    defines_ok=0
  fi
done <"$work/symbols"
((found == 1)) || { fail defines "$want_name is defined $found times, expected once"; defines_ok=0; }
((defines_ok)) && pass defines

# --- No second name for the entry point: another symbol at its address
# would be a way to reach the code that bypasses its binding. The
# assembler's own local markers name no code: mapping symbols ($x, $d, and
# riscv's $x<isa>) say what kind of bytes follow, and .L labels are kept
# for linker relaxation.
assembler_marker() { # TYPE BIND NAME
  [[ $1 == NOTYPE && $2 == LOCAL && ($3 == '$'[a-z]* || $3 == .L*) ]]
}
if ((found == 1)); then
  alias_ok=1
  while read -r type bind vis ndx value name; do
    [[ $name != "$want_name" && $ndx == "$want_ndx" && $value == "$want_value" ]] || continue
    [[ $type == FUNC || $type == OBJECT || $type == NOTYPE || $type == IFUNC ]] || continue
    assembler_marker "$type" "$bind" "$name" && continue
    fail alias "$name ($bind $vis) is a second name for $want_name"
    alias_ok=0
  done <"$work/symbols"
  ((alias_ok)) && pass alias
fi

# --- References: only the allowed ones, each with its visibility. The
# linker-defined symbols (the GOT's or TOC's base, whose address PIC code
# computes) are no dependency.
declare -A allowed_vis required
IFS=, read -ra entries <<<"$references"
for entry in "${entries[@]}"; do
  allowed_vis[${entry%=*}]=${entry#*=}
  required[${entry%=*}]=1
done
IFS=, read -ra entries <<<"$may_reference"
for entry in "${entries[@]}"; do allowed_vis[${entry%=*}]=${entry#*=}; done

allowed_visibility() { # NAME: prints the visibility it must have
  local glob
  for glob in "${!allowed_vis[@]}"; do
    # shellcheck disable=SC2053
    [[ $1 == $glob ]] && { echo "${allowed_vis[$glob]}"; return 0; }
  done
  return 1
}

references_ok=1
declare -A referenced
: >"$work/default_references"
while read -r type bind vis ndx value name; do
  [[ $ndx == UND ]] || continue
  linker_defined_symbol "$name" && continue
  referenced[$name]=1
  if kind=$(elf_runtime_helper_kind "$name"); then
    fail references "references $kind routine $name"
    references_ok=0
  elif want=$(allowed_visibility "$name"); then
    [[ $vis == "$want" ]] ||
      { fail references "$name is referenced $bind $vis, expected $want"; references_ok=0; }
    [[ $bind == GLOBAL ]] ||
      { fail references "$name is referenced $bind, expected GLOBAL"; references_ok=0; }
    if [[ $want == DEFAULT ]]; then echo "$name" >>"$work/default_references"; fi
  else
    fail references "references $name ($bind $vis), which it may not reach"
    references_ok=0
  fi
done <"$work/symbols"
for name in "${!required[@]}"; do
  [[ -n ${referenced[$name]:-} ]] ||
    { fail references "does not reference $name"; references_ok=0; }
done
((references_ok)) && pass references

# --- A default-visibility variable is reached through the GOT, so the one
# the dynamic linker binds (the program's, if it defines one) is used.
if [[ -s $work/default_references ]]; then
  got_ok=1
  while read -r name; do
    seen=0
    while read -r section type symbol; do
      [[ $symbol == "$name" ]] || continue
      seen=1
      matches_any "$section:$type" "$got_relocs" ||
        { fail got "$name is reached by $type in $section, not through the GOT"; got_ok=0; }
    done <"$work/relocations"
    ((seen)) || { fail got "no relocation reaches $name"; got_ok=0; }
  done <"$work/default_references"
  ((got_ok)) && pass got
fi

# --- No code runs before main: nothing registered to run at load or exit.
ctors_ok=1
while read -r _ name _; do
  case $name in
    .init_array* | .preinit_array* | .fini_array* | .ctors* | .dtors*)
      fail constructors "has section $name"
      ctors_ok=0 ;;
  esac
done <"$work/sections"
((ctors_ok)) && pass constructors

finish "$member"
