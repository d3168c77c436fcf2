# SPDX-License-Identifier: MIT
# Run by `cmake --install`: installs the pkg-config file progname_pc_template
# into progname_pc_dir (relative to the prefix) with the prefix it is
# installed under filled in.
cmake_path(SET PROGNAME_PC_PREFIX NORMALIZE "${CMAKE_INSTALL_PREFIX}")
string(REGEX REPLACE "(.)/$" "\\1" PROGNAME_PC_PREFIX "${PROGNAME_PC_PREFIX}")
cmake_path(GET progname_pc_template FILENAME progname_pc_name)
cmake_path(GET progname_pc_template PARENT_PATH progname_pc_templates)
file(READ "${progname_pc_template}" progname_pc_content)
file(CONFIGURE OUTPUT "${progname_pc_templates}/../pc-installed/${progname_pc_name}"
     CONTENT "${progname_pc_content}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${progname_pc_dir}" TYPE FILE
     FILES "${progname_pc_templates}/../pc-installed/${progname_pc_name}")
