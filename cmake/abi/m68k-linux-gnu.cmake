# SPDX-License-Identifier: MIT
# Motorola 68k, big-endian, glibc.
set(ABI_SYSTEM_PROCESSOR m68k)
set(ABI_EMULATOR qemu-m68k)
set(ABI_POINTER_BITS 32)
set(ABI_BYTE_ORDER BIG_ENDIAN)
set(ABI_MACHINE "MC68000")
set(ABI_STRING_ARCH sparc64)  # the search tuned on SPARC measures better here than the portable one
set(ABI_PIC_CODE_RELOCS R_68K_PC8 R_68K_PC16 R_68K_PC32 R_68K_PLT8 R_68K_PLT16 R_68K_PLT32 R_68K_GOT8
    R_68K_GOT16 R_68K_GOT32 R_68K_GOT8O R_68K_GOT16O R_68K_GOT32O)
set(ABI_GOT_RELOCS *:R_68K_GOT8O *:R_68K_GOT16O *:R_68K_GOT32O)
set(ABI_PC_THUNKS "")
set(ABI_LINKER_DEFINED_SYMBOLS _GLOBAL_OFFSET_TABLE_)
set(ABI_LIBC_NEEDED libc.so.6)
set(ABI_LOADER /lib/ld.so.1)
set(ABI_CANNOT_RUN "")
set(ABI_CANNOT_RUN_REASON "")
# -fpic reaches the GOT with a 16-bit offset, which a program's large GOT
# overflows; -fPIC code uses GOT32O.
set(ABI_SMALL_GOT_RELOCS R_68K_GOT16O)
set(ABI_CANNOT_LINK_LARGE_GOT "")
