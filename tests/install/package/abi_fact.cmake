# SPDX-License-Identifier: MIT
# Prints one fact of an ABI's entry in cmake/abi/, for the package checks:
#   cmake -DABI=<triplet> -DFACT=<variable> -P abi_fact.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../../../cmake/abi/${ABI}.cmake)
execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${${FACT}}")
