# SPDX-License-Identifier: MIT
# SuperH SH-4, little-endian, glibc.
set(ABI_PRESET sh4)
set(ABI_DESCRIPTION "SuperH SH-4, little-endian")
set(ABI_DEBIAN_ARCH sh4)
# Clang 14 has no SuperH backend.
set(ABI_CLANG OFF)
set(ABI_POINTER_BITS 32)
set(ABI_BYTE_ORDER LITTLE_ENDIAN)
set(ABI_MACHINE "Renesas / SuperH SH")
set(ABI_ELF_MACHINE 42)
set(ABI_RELOC_PREFIX R_SH_)
set(ABI_PIC_CODE_RELOCS R_SH_REL32 R_SH_PLT32 R_SH_GOTPC R_SH_GOT32 R_SH_GOTOFF R_SH_DIR8WP* R_SH_IND12W)
set(ABI_GOT_RELOCS *:R_SH_GOT32)
set(ABI_LOADER /lib/ld-linux.so.2)
set(ABI_CANNOT_RUN "programs")
set(ABI_CANNOT_RUN_REASON "QEMU 7.2 crashes glibc's start-up on sh4")
