# SPDX-License-Identifier: MIT
# SuperH SH-4, little-endian, glibc.
set(ABI_SYSTEM_PROCESSOR sh4)
set(ABI_EMULATOR "")
set(ABI_POINTER_BITS 32)
set(ABI_BYTE_ORDER LITTLE_ENDIAN)
set(ABI_MACHINE "Renesas / SuperH SH")
set(ABI_STRING_ARCH sparc64)  # not measurable here (no static programs run): the search most ABIs measure best with
set(ABI_PIC_CODE_RELOCS R_SH_REL32 R_SH_PLT32 R_SH_GOTPC R_SH_GOT32 R_SH_GOTOFF R_SH_DIR8WP* R_SH_IND12W)
set(ABI_GOT_RELOCS *:R_SH_GOT32)
set(ABI_PC_THUNKS "")
set(ABI_LINKER_DEFINED_SYMBOLS _GLOBAL_OFFSET_TABLE_)
set(ABI_LIBC_NEEDED libc.so.6)
set(ABI_LOADER /lib/ld-linux.so.2)
set(ABI_CANNOT_RUN "programs")
set(ABI_CANNOT_RUN_REASON "QEMU 7.2 crashes glibc's start-up on sh4, so only the build and the checks of the built files run")
# -fpic and -fPIC make the same code: one GOT model, no small one.
set(ABI_SMALL_GOT_RELOCS "")
set(ABI_CANNOT_LINK_LARGE_GOT "")
