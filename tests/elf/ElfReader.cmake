# SPDX-License-Identifier: MIT
# The checks of the built files read them with elf_check.py, on a Python
# that has pyelftools: PROGNAME_ELF_CHECK is the command to run it.
set(PROGNAME_ELF_PYTHON "" CACHE FILEPATH "A Python 3 that can import elftools")
if(NOT PROGNAME_ELF_PYTHON)
  # Debian's own Python first: another python3 on PATH lacks its modules.
  find_program(elf_python_candidate NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
  find_program(elf_python_on_path NAMES python3)
  foreach(candidate IN ITEMS ${elf_python_candidate} ${elf_python_on_path})
    execute_process(COMMAND ${candidate} -c "import elftools"
                    RESULT_VARIABLE elf_python_missing OUTPUT_QUIET ERROR_QUIET)
    if(elf_python_missing EQUAL 0)
      set(PROGNAME_ELF_PYTHON ${candidate} CACHE FILEPATH "A Python 3 that can import elftools" FORCE)
      break()
    endif()
  endforeach()
  unset(elf_python_candidate CACHE)
  unset(elf_python_on_path CACHE)
endif()
if(NOT PROGNAME_ELF_PYTHON)
  message(FATAL_ERROR "no Python 3 with pyelftools to check the built files: install python3-pyelftools")
endif()
set(PROGNAME_ELF_CHECK ${PROGNAME_ELF_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/elf_check.py)
