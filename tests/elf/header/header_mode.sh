#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The public header in one language mode: a caller compiles cleanly with
# -Wall -Wextra -pedantic -Werror (and Clang's -Weverything), a null argument
# to setprogname is diagnosed, a program's own redeclarations of both
# functions agree with it, a second inclusion adds nothing, and the header
# adds nothing to the namespace but its include guard, its version and the
# two functions. The stdlib include directory beside it gives a program
# that includes only <stdlib.h> both functions.
#
#   header_mode.sh --compiler=CC --language=c|c++ --standard=STD --include=DIR [--flags=FLAGS]
#
# DIR holds the header; FLAGS are the build's flags for the language, as
# one word.
source "$(dirname "$0")/../../lib/testlib.sh"
parse_args "header_mode.sh --compiler=CC --language=c|c++ --standard=STD --include=DIR [--flags=FLAGS]" "$@"
read -ra build_flags <<<"$flags"
here=$(dirname "$0")
compile=("$compiler" "${build_flags[@]}" -x "$language" -std="$standard" -Wall -Wextra
  -pedantic -Werror -I "$include")

if output=$("${compile[@]}" -fsyntax-only "$here/uses_header.c" 2>&1) &&
   [[ -z $output ]]; then
  pass "a caller compiles with no diagnostics"
else
  fail "a caller does not compile cleanly:"; echo "$output"
fi

if output=$("${compile[@]}" -fsyntax-only "$here/passes_null.c" 2>&1); then
  fail "a null argument to setprogname compiles without a diagnostic"
elif [[ $output == *nonnull* ]]; then
  pass "a null argument to setprogname is diagnosed"
else
  fail "passes_null.c failed for another reason:"; echo "$output"
fi

# Both the header and the stdlib directory are reached through -I, as from
# the pkg-config files of a prefix that is not the system's.
stdlib_dir=$include/progname/bsd
for after in '<progname.h>' '<stdlib.h>'; do
  if output=$("${compile[@]}" -I "$stdlib_dir" -DREDECLARES_AFTER="$after" -fsyntax-only \
      "$here/redeclares.c" 2>&1) && [[ -z $output ]]; then
    echo "ok: a program's own declarations after $after agree with the library's"
  else
    fail "a program's own declarations after $after do not compile cleanly:"; echo "$output"
  fi
done

# C++ has no implicit declarations; C needs the option to make one an error.
implicit=()
[[ $language == c ]] && implicit=(-Werror=implicit-function-declaration)
if output=$("${compile[@]}" "${implicit[@]}" -I "$stdlib_dir" \
    -fsyntax-only "$here/uses_stdlib.c" 2>&1) && [[ -z $output ]]; then
  echo "ok: <stdlib.h> from the stdlib directory declares both functions"
else
  fail "a program that includes only <stdlib.h> does not compile cleanly:"; echo "$output"
fi

# Clang checks every warning it has: the header must pass all of them, in
# the language mode's own dialect (C++98 compatibility is no concern).
if "${compile[@]}" -dM -E - </dev/null | grep -q '^#define __clang__ '; then
  everything=(-Weverything -Wno-c++98-compat -Wno-c++98-compat-pedantic)
  for header in progname.h stdlib.h; do
    if output=$(printf '#include <%s>\n' "$header" |
        "${compile[@]}" "${everything[@]}" -I "$stdlib_dir" -fsyntax-only - 2>&1) &&
       [[ -z $output ]]; then
      echo "ok: <$header> is clean under clang -Weverything"
    else
      fail "<$header> draws warnings under clang -Weverything:"; echo "$output"
    fi
  done
fi

declarations=$(printf '#include <progname.h>\n#include <progname.h>\n' |
  "${compile[@]}" -E -P - | grep -c 'setprogname' || true)
if [[ $declarations == 1 ]]; then
  pass "the include guard keeps a second inclusion empty"
else
  fail "two inclusions declare setprogname $declarations times"
fi

# Macros: everything defined after the header that was not defined before.
header=$include/progname.h
added_macros=$(comm -13 <("${compile[@]}" -dM -E - </dev/null | sort) \
                        <("${compile[@]}" -dM -E "$header" | sort) |
  awk '{ print $2 }' | tr '\n' ' ')
if [[ $added_macros == "PROGNAME_H PROGNAME_VERSION_MAJOR PROGNAME_VERSION_MINOR PROGNAME_VERSION_PATCH " ]]; then
  pass "the only macros left are the include guard and the version"
else
  fail "macros the header leaves defined: $added_macros"
fi

# Names: what the preprocessed header declares, less string literals,
# keywords and the names reserved to the implementation.
names=$("${compile[@]}" -E -P "$header" | sed 's/"[^"]*"//g' |
  grep -oE '[A-Za-z_][A-Za-z0-9_]*' | sort -u |
  grep -vxE 'extern|const|void|char|noexcept|throw|_[A-Z_].*' | tr '\n' ' ')
if [[ $names == "getprogname setprogname " ]]; then
  pass "the header declares getprogname and setprogname, nothing else"
else
  fail "names the header declares: $names"
fi
finish
