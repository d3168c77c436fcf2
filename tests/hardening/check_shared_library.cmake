# SPDX-License-Identifier: MIT
# Reads the hardening of a shared library back from its program headers and
# dynamic section, and fails naming every property that is missing.
#   cmake -DREADELF=... -DLIBRARY=... -P check_shared_library.cmake
execute_process(COMMAND ${READELF} -W -l -d ${LIBRARY}
                OUTPUT_VARIABLE elf RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${READELF} failed on ${LIBRARY}")
endif()
set(failures "")

# Program headers in order; the section-to-segment mapping is by position.
string(REGEX MATCHALL "\n  [A-Z][A-Za-z_0-9+]* +0x[^\n]*" headers "${elf}")
set(relro_index -1)
set(index 0)
foreach(header IN LISTS headers)
  if(header MATCHES "^\n  GNU_RELRO ")
    set(relro_index ${index})
  elseif(header MATCHES "^\n  GNU_STACK +0x[0-9a-f]+ +0x[0-9a-f]+ +0x[0-9a-f]+ +0x[0-9a-f]+ +0x[0-9a-f]+ ([RWE ]+) ")
    set(stack_flags "${CMAKE_MATCH_1}")
  endif()
  math(EXPR index "${index} + 1")
endforeach()

# Full RELRO: a read-only-after-relocation segment, with every relocation
# done at load (immediate binding) so that the GOT can be in it. A GOT for
# lazy binding (.got.plt) outside that segment would stay writable.
if(relro_index EQUAL -1)
  list(APPEND failures "no GNU_RELRO segment (link with -z relro)")
else()
  string(REGEX MATCHALL "\n   [0-9][0-9]+ [^\n]*" mapping "${elf}")
  list(GET mapping ${relro_index} relro_sections)
  string(REGEX REPLACE "^\n   [0-9]+" "" relro_sections "${relro_sections}")
  if(elf MATCHES "\\.got\\.plt" AND NOT relro_sections MATCHES " \\.got\\.plt( |$)")
    list(APPEND failures ".got.plt lies outside GNU_RELRO (${relro_sections})")
  endif()
endif()
if(NOT elf MATCHES "\\(FLAGS\\)[^\n]* BIND_NOW" OR NOT elf MATCHES "\\(FLAGS_1\\)[^\n]* NOW")
  list(APPEND failures "no immediate binding: BIND_NOW and NOW not both set (link with -z now)")
endif()

# A stack that may not be executed.
if(NOT DEFINED stack_flags)
  list(APPEND failures "no GNU_STACK header: the loader's default stack may be executable")
elseif(stack_flags MATCHES "E")
  list(APPEND failures "GNU_STACK is executable (${stack_flags})")
endif()

# No relocations against the text: it stays shared and never writable.
if(elf MATCHES "\\(TEXTREL\\)" OR elf MATCHES "\\(FLAGS\\)[^\n]* TEXTREL")
  list(APPEND failures "text relocations present")
endif()

if(failures)
  list(JOIN failures "\n  " report)
  message(FATAL_ERROR "${LIBRARY} is not hardened:\n  ${report}\n${elf}")
endif()
