# SPDX-License-Identifier: MIT
# A missing prerequisite stops configure with one line that names the Debian
# package to install. (The leading space keeps CMake from wrapping it.)
function(progname_missing what package)
  set(instead -DBUILD_TESTING=OFF)
  if(ARGC GREATER 2)
    set(instead ${ARGV2})
  endif()
  message(FATAL_ERROR " ${what} not found: apt-get install ${package} (or configure with ${instead})")
endfunction()

# find_program(VARIABLE NAMES...) that stops as above when nothing is found.
function(progname_require_program variable package)
  find_program(${variable} NAMES ${ARGN})
  if(NOT ${variable})
    progname_missing(${ARGV2} ${package})
  endif()
endfunction()

# The first Python 3 that can import MODULE, Debian's own first (another
# python3 on PATH may lack the distribution's modules), into the cache
# variable VARIABLE; stops as above, naming PACKAGE and what it is for, when
# none can. A Python named by -DVARIABLE=... is taken if it can.
function(progname_find_python variable module package what instead)
  set(candidates ${${variable}})
  if(NOT candidates)
    find_program(debian_python NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH NO_CACHE)
    find_program(path_python NAMES python3 NO_CACHE)
    set(candidates ${debian_python} ${path_python})
  endif()
  foreach(candidate IN LISTS candidates)
    execute_process(COMMAND ${candidate} -c "import ${module}"
                    RESULT_VARIABLE import_failed OUTPUT_QUIET ERROR_QUIET)
    if(import_failed EQUAL 0)
      set(${variable} ${candidate} CACHE FILEPATH "A Python 3 that can import ${module}" FORCE)
      return()
    endif()
  endforeach()
  progname_missing("A Python 3 with ${module} for ${what} (${candidates})" ${package} ${instead})
endfunction()
