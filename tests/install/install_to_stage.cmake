# SPDX-License-Identifier: MIT
# Installs BUILD_DIR into an empty STAGE_DIR, so no file of an earlier
# install can stand in for a missing one.
file(REMOVE_RECURSE ${STAGE_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${STAGE_DIR}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "install into ${STAGE_DIR} failed")
endif()
