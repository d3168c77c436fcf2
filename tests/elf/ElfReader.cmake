# SPDX-License-Identifier: MIT
# The checks of the built files read them with elf_check.py, on a Python
# that has pyelftools: PROGNAME_ELF_CHECK is the command to run it.
set(PROGNAME_ELF_PYTHON "" CACHE FILEPATH "A Python 3 that can import elftools")
set(elf_python_candidates ${PROGNAME_ELF_PYTHON})
if(NOT PROGNAME_ELF_PYTHON)
  # Debian's own Python first: another python3 on PATH may lack its modules.
  find_program(elf_debian_python NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH NO_CACHE)
  find_program(elf_path_python NAMES python3 NO_CACHE)
  set(elf_python_candidates ${elf_debian_python} ${elf_path_python})
endif()
set(elf_python "")
foreach(candidate IN LISTS elf_python_candidates)
  execute_process(COMMAND ${candidate} -c "import elftools"
                  RESULT_VARIABLE elf_import_failed OUTPUT_QUIET ERROR_QUIET)
  if(elf_import_failed EQUAL 0)
    set(elf_python ${candidate})
    break()
  endif()
endforeach()
if(NOT elf_python)
  message(FATAL_ERROR " no Python 3 with pyelftools to check the built files "
                      "(${elf_python_candidates}): install python3-pyelftools")
endif()
set(PROGNAME_ELF_PYTHON ${elf_python} CACHE FILEPATH "A Python 3 that can import elftools" FORCE)
set(PROGNAME_ELF_CHECK ${PROGNAME_ELF_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/elf_check.py)
