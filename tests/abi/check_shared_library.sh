#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Reads the installed shared library back with the target's readelf and
# checks it against the reviewed ABI: it exports exactly the public
# functions the version script lists (weak, default visibility), each at the
# default version of the node that lists it, and beside them only each
# node's own symbol; it defines exactly those versions on top of its base
# (the SONAME); none of the library's internals and no definition of the
# process-wide variable; it contains no libgcc or C++ runtime routine; it
# needs the C library alone; it has the expected SONAME and no text
# relocations. Every broken rule is reported, then the exit status is 1.
#
#   check_shared_library.sh --readelf=R --library=libprogname.so --map=FILE
#     --class=ELF64 --data="big endian" --machine="Sparc v9"
#     --soname=libprogname.so.1 --needed=libc.so.6[,...]
set -euo pipefail
source "$(dirname "$0")/elf_tables.sh"

for arg; do
  case $arg in
    --readelf=*) READELF=${arg#*=} ;;
    --library=*) library=${arg#*=} ;;
    --map=*) map=${arg#*=} ;;
    --class=*) class=${arg#*=} ;;
    --data=*) data=${arg#*=} ;;
    --machine=*) machine=${arg#*=} ;;
    --soname=*) soname=${arg#*=} ;;
    --needed=*) needed=${arg#*=} ;;
    *) echo "unknown argument: $arg" >&2; exit 2 ;;
  esac
done

# The names the version script makes global, each with its version node
# ("name node"). Only plain names are read: a wildcard or an extern "C++"
# block would make the list something to evaluate rather than to read, so
# it stops the check.
map_exports() {
  local - text word mode=none node=-
  set -f
  text=$(<"$1")
  while [[ $text == *'/*'* ]]; do
    [[ $text == *'/*'*'*/'* ]] || { echo "unterminated comment in $1" >&2; return 1; }
    text="${text%%'/*'*} ${text#*'*/'}"
  done
  text=${text//'{'/ '{' }
  text=${text//'}'/ '}' }
  text=${text//;/ ; }
  for word in $text; do
    case $word in
      global:) mode=global ;;
      local:) mode=local ;;
      '}') mode=none ;;
      '{' | ';') ;;
      extern | *'*'* | *'?'* | *'['*)
        if [[ $mode == global ]]; then
          echo "cannot read the exports of $1: '$word'" >&2
          return 1
        fi ;;
      *) case $mode in
           global) echo "$word $node" ;;
           none) node=$word ;;
         esac ;;
    esac
  done | sort -u
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
map_exports "$map" >"$work/expected_versions" || exit 2
[[ -s $work/expected_versions ]] || { echo "no exports read from $map" >&2; exit 2; }
if grep -q ' -$' "$work/expected_versions"; then
  echo "$map exports names outside a version node" >&2; exit 2
fi
cut -d' ' -f1 "$work/expected_versions" >"$work/expected"
cut -d' ' -f2 "$work/expected_versions" | sort -u >"$work/nodes"
elf_symbols --dyn-syms "$library" >"$work/dynamic"
"$READELF" -dW "$library" >"$work/dynamic_section"
# Defined dynamic symbols as readelf names them, with their versions.
elf_symbols --dyn-syms --versioned "$library" |
  while read -r _ _ _ ndx _ name; do [[ $ndx == UND ]] || echo "$name"; done >"$work/versioned"

# --- The file is the target's shared object.
elf_header_check "$library" "$class" "$data" "$machine" DYN

# --- Exports: the version script's list, each a weak default-visibility
# function, each node's own absolute symbol, and nothing else.
exports_ok=1
: >"$work/exported"
while read -r type bind vis ndx _ name; do
  [[ $ndx == UND ]] && continue
  echo "$name" >>"$work/exported"
  if grep -qxF "$name" "$work/nodes"; then
    [[ "$type $bind $vis $ndx" == "OBJECT GLOBAL DEFAULT ABS" ]] ||
      { fail exports "version node symbol $name is $type $bind $vis $ndx"; exports_ok=0; }
  elif ! grep -qxF "$name" "$work/expected"; then
    fail exports "$name ($type $bind $vis) is exported but not listed in $(basename "$map")"
    exports_ok=0
  elif [[ "$type $bind $vis" != "FUNC WEAK DEFAULT" ]]; then
    fail exports "$name is exported as $type $bind $vis, expected FUNC WEAK DEFAULT"
    exports_ok=0
  fi
done <"$work/dynamic"
while read -r name; do
  grep -qxF "$name" "$work/exported" ||
    { fail exports "$name is listed in $(basename "$map") but not exported"; exports_ok=0; }
done < <(cat "$work/expected" "$work/nodes")
((exports_ok)) && pass exports

# --- Versions: each function at the default version of its node, and the
# library defines its base (named by the SONAME) and those nodes alone.
versions_ok=1
while read -r name node; do
  grep -qxF "$name@@$node" "$work/versioned" ||
    { fail versions "$name is not exported as $name@@$node: $(grep "^$name@" "$work/versioned" || echo unversioned)"
      versions_ok=0; }
done <"$work/expected_versions"
"$READELF" -VW "$library" | awk '
  /^Version definition section/ { in_definitions = 1; next }
  /^Version (needs|symbols) section/ { in_definitions = 0 }
  in_definitions && / Flags: / {
    flags = $0; sub(/.* Flags: /, "", flags); sub(/ +Index:.*/, "", flags)
    name = $0; sub(/.* Name: /, "", name)
    print (flags == "BASE" ? "base" : "node"), name
  }' >"$work/definitions"
{ echo "base $soname"; sed 's/^/node /' "$work/nodes"; } | sort >"$work/definitions_expected"
if ! cmp -s <(sort "$work/definitions") "$work/definitions_expected"; then
  fail versions "version definitions are '$(paste -sd, "$work/definitions")', expected '$(paste -sd, "$work/definitions_expected")'"
  versions_ok=0
fi
((versions_ok)) && pass versions

# --- Internals stay inside: no _libc_ name and no strrchr at all (a
# reference would be bound at run time to whatever the process provides),
# and the process-wide variable is only referenced, never defined here.
internals_ok=1
while read -r type bind vis ndx _ name; do
  case $name in
    _libc_* | strrchr)
      fail internals "dynamic symbol $name ($bind $vis $ndx)"
      internals_ok=0 ;;
    __progname)
      [[ $ndx == UND ]] ||
        { fail internals "defines __progname, which belongs to the C library"; internals_ok=0; } ;;
  esac
  # The compiler's shared-object start file (crtbeginS.o) refers weakly to
  # the C library's __cxa_finalize, to run this object's exit handlers
  # when it is unloaded; it is no C++ runtime dependency.
  [[ $name == __cxa_finalize && $bind == WEAK ]] && continue
  if [[ $ndx == UND ]] && kind=$(elf_runtime_helper_kind "$name"); then
    fail internals "needs $kind routine $name"
    internals_ok=0
  fi
done <"$work/dynamic"
((internals_ok)) && pass internals

# --- Nothing of libgcc or the C++ runtime copied in: where the compiler
# makes an operation a call (hppa's atomics), the link may take the routine
# from libgcc into the library, hidden, where the dynamic table cannot show
# it; the full symbol table does.
elf_symbols "$library" >"$work/all_symbols"
if [[ ! -s $work/all_symbols ]]; then
  fail helpers "no symbol table to read: the library is stripped"
else
  helpers_ok=1
  while read -r _ _ _ ndx _ name; do
    [[ $ndx == UND ]] && continue
    if kind=$(elf_runtime_helper_kind "$name"); then
      fail helpers "contains $kind routine $name"
      helpers_ok=0
    fi
  done <"$work/all_symbols"
  ((helpers_ok)) && pass helpers
fi

# --- Dependencies and identity.
sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p' "$work/dynamic_section" | sort >"$work/needed"
tr , '\n' <<<"$needed" | sort >"$work/needed_expected"
if cmp -s "$work/needed" "$work/needed_expected"; then
  pass needed
else
  fail needed "NEEDED is '$(paste -sd' ' "$work/needed")', expected '${needed//,/ }'"
fi

actual_soname=$(sed -n 's/.*(SONAME).*\[\(.*\)\]$/\1/p' "$work/dynamic_section")
if [[ $actual_soname == "$soname" ]]; then
  pass soname
else
  fail soname "SONAME is '$actual_soname', expected '$soname'"
fi

# A text relocation shows as DT_TEXTREL or as the TEXTREL flag in DT_FLAGS.
if grep -qE '\(TEXTREL\)|\(FLAGS\).*TEXTREL' "$work/dynamic_section"; then
  fail textrel "the library has text relocations: its code is patched at load time"
else
  pass textrel
fi

finish "$(basename "$library")"
