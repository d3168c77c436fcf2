# SPDX-License-Identifier: MIT
# The checks of the built files read them with elf_check.py, on a Python
# that has pyelftools: PROGNAME_ELF_CHECK is the command to run it.
set(PROGNAME_ELF_PYTHON "" CACHE FILEPATH "A Python 3 that can import elftools")
progname_find_python(PROGNAME_ELF_PYTHON elftools python3-pyelftools
                     "the checks of the built files" -DBUILD_TESTING=OFF)
set(PROGNAME_ELF_CHECK ${PROGNAME_ELF_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/elf_check.py)
