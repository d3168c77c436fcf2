# SPDX-License-Identifier: MIT
# Fails unless LIBRARY's dynamic symbol table references every symbol in
# REQUIRED as undefined (to be bound to the C library at load).
#   cmake -DREADELF=... -DLIBRARY=... -DREQUIRED=a;b -P check_undefined_symbols.cmake
execute_process(COMMAND ${READELF} -W --dyn-syms ${LIBRARY}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${READELF} failed on ${LIBRARY}")
endif()
set(missing "")
foreach(name IN LISTS REQUIRED)
  # Num: Value Size Type Bind Vis Ndx Name[@version]
  if(NOT symbols MATCHES "[ \t]UND[ \t]+${name}(@[^\n]*)?\n")
    list(APPEND missing ${name})
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "${LIBRARY} does not call ${missing}:\n${symbols}")
endif()
