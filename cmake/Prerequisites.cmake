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
