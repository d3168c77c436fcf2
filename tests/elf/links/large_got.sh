#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The library links into a program whose GOT is large: 20,000 variables of
# a shared library read from position-independent code, with the library's
# objects last, so their GOT entries lie beyond what a short GOT offset
# reaches. The reads are spread over objects, as in a big program: on mips
# and alpha one object reaches at most 64 KiB of GOT, on 32-bit PowerPC of
# its own address table. Where the ABI's entry says the toolchain links no
# such program at all (--cannot-link-large-got), that must stay true.
source "$(dirname "$0")/link_kit.sh"

variables=20000 per_object=2000
generated=$work/generated
mkdir -p "$generated"
{
  for ((i = 0; i < variables; i++)); do echo "int large_got_$i = $i;"; done
} >"$generated/variables.c"
parts=()
for ((part = 0; part < variables / per_object; part++)); do
  {
    echo "long large_got_sum_$part(void);"
    for ((i = part * per_object; i < (part + 1) * per_object; i++)); do
      echo "extern int large_got_$i;"
    done
    echo "long large_got_sum_$part(void) {"
    echo "  long sum = 0;"
    for ((i = part * per_object; i < (part + 1) * per_object; i++)); do
      echo "  sum += large_got_$i;"
    done
    echo "  return sum;"
    echo "}"
  } >"$generated/part_$part.c"
  parts+=("$generated/part_$part.c")
done
{
  for ((part = 0; part < variables / per_object; part++)); do
    echo "long large_got_sum_$part(void);"
  done
  echo "long large_got_sum(void);"
  echo "long large_got_sum(void) {"
  echo "  return 0"
  for ((part = 0; part < variables / per_object; part++)); do
    echo "    + large_got_sum_$part()"
  done
  echo "  ;"
  echo "}"
} >"$generated/sum.c"
expected_sum=$((variables * (variables - 1) / 2))

# Unoptimized: the generated code only has to exist.
objects=()
for source in "${parts[@]}" "$generated/sum.c"; do
  object=${source%.c}.o
  user_cc -O0 -fPIC -c -o "$object" "$source" || exit 1
  objects+=("$object")
done
user_cc -O0 -fPIC -shared -o "$work/liblarge_got.so" "$generated/variables.c" || exit 1
large_got_link=(-L"$work" -Wl,-rpath,"$work" -llarge_got)

if [[ -n $cannot_link_large_got ]]; then
  # The facts must stay true: the same program without this library.
  echo 'long large_got_sum(void); int main(void) { return large_got_sum() == 0; }' \
    >"$generated/without_library.c"
  if user_cc -o "$work/without_library" "$generated/without_library.c" "${objects[@]}" \
      "${large_got_link[@]}" 2>"$work/without_library.log"; then
    fail "the toolchain links a large-GOT program, yet the ABI's facts say: $cannot_link_large_got"
    finish
  fi
  echo "SKIP: $cannot_link_large_got"
  exit 77
fi

program=$work/large_got_$linkage
if [[ $linkage == archive ]]; then
  library=("$lib/libprogname.a")
else
  library=(-L"$lib" -Wl,-rpath,"$lib" -lprogname)
fi
user_cc -o "$program" "$sources/large_got.c" "${objects[@]}" "${library[@]}" \
  "${large_got_link[@]}" || exit 1

run -- "$program"
expect "a large-GOT program sets and reads the name ($linkage)" 0 "program $expected_sum" ""
finish
