# SPDX-License-Identifier: MIT
# Sourced by the ABI checks: readelf's tables as plain lines, one entry per
# line and one field per word, so the checks can match them with `read`.
# READELF must name the target's readelf.

# type bind visibility section-index value name, for every named symbol but
# files and sections (SPARC's nameless entries only declare which global
# registers the code uses). Pass --dyn-syms for the dynamic symbol table,
# --versioned to keep the version readelf appends to a name (name@@NODE).
# Some targets' readelf annotates the visibility in brackets, in one or more
# words (powerpc64le's "[<localentry>: 8]", alpha's "[STD GPLOAD]").
elf_symbols() {
  local table=--syms versioned=0
  [[ $1 == --dyn-syms ]] && { table=--dyn-syms; shift; }
  [[ $1 == --versioned ]] && { versioned=1; shift; }
  "$READELF" "$table" -W "$1" | awk -v versioned="$versioned" '
    $1 ~ /^[0-9]+:$/ && $4 != "FILE" && $4 != "SECTION" {
      field = 7
      if ($field ~ /^\[/) {
        while (field <= NF && $field !~ /\]$/) field++
        field++
      }
      if (field + 1 > NF) next
      name = $(field + 1); if (!versioned) sub(/@.*/, "", name)
      print $4, $5, $6, $field, $2, name
    }'
}

# relocation-section type symbol ("-" when the entry names no symbol).
elf_relocations() {
  "$READELF" -rW "$1" | awk '
    /^Relocation section / { section = $3; gsub(/\047/, "", section); next }
    section != "" && $1 ~ /^[0-9a-f]+$/ && NF >= 3 {
      print section, $3, (NF >= 5 && $5 !~ /^[-+]$/ ? $5 : "-")
    }'
}

# index name flags ("-" when the section has none).
elf_sections() {
  "$READELF" -SW "$1" | sed -n 's/^ *\[ *\([0-9][0-9]*\)\] /\1 /p' | awk '
    $1 != 0 { print $1, $2, (NF == 11 ? $8 : "-") }'
}

# Indexes of the sections that belong to a COMDAT group.
elf_comdat_members() {
  "$READELF" -gW "$1" | awk '
    /^COMDAT group section/ { in_group = 1; next }
    /^$/ { in_group = 0 }
    in_group && /^ *\[ *[0-9]+\]/ { gsub(/[][]/, " "); print $1 }'
}

# The value of one ELF header field: Class, Data, Machine or Type.
elf_header_field() {
  "$READELF" -hW "$2" | awk -v field="$1" -F: '
    { key = $1; gsub(/^ +| +$/, "", key) }
    key == field { value = $2; sub(/^ +/, "", value); print value; exit }'
}

# elf_header_check FILE CLASS DATA MACHINE TYPE: the header says the file
# is of this class, byte order ("big endian"), machine and type (REL, DYN).
elf_header_check() {
  local file=$1 broken=0 actual
  set -- Class "$2" Data "2's complement, $3" Machine "$4" Type "$5"
  while (($#)); do
    actual=$(elf_header_field "$1" "$file")
    [[ $1 == Type ]] && actual=${actual%% *}
    if [[ $actual != "$2" ]]; then
      fail header "$1 is '$actual', expected '$2'"
      broken=1
    fi
    shift 2
  done
  ((broken)) || pass header
  return 0
}

# Names the C++ runtime, the unwinder and libgcc's helpers (arithmetic, and
# the atomics a target without the instructions gets as calls) give their
# routines; the library must not reach any of them.
elf_runtime_helper_kind() {
  case $1 in
    __cxa_* | __gxx_personality* | _Unwind_* | __dynamic_cast | _ZSt* | \
      _Znw* | _Zna* | _Zdl* | _Zda* | _ZTV* | _ZTI*)
      echo "C++ runtime" ;;
    __*[sdt]i[234] | __sync_* | __atomic_*) echo "libgcc helper" ;;
    *) return 1 ;;
  esac
}

# Collects failures so that one run reports every broken rule.
abi_failures=0
fail() {
  echo "FAIL [$1] $2"
  abi_failures=$((abi_failures + 1))
}
pass() { echo "ok   [$1]"; }

finish() {
  if ((abi_failures > 0)); then
    echo "$abi_failures failed check(s) in $1"
    exit 1
  fi
  echo "all rules hold for $1"
}
