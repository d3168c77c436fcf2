# SPDX-License-Identifier: MIT
# Motorola 68k, big-endian, glibc.
set(ABI_PRESET m68k)
set(ABI_DESCRIPTION "Motorola 68k, big-endian")
set(ABI_DEBIAN_ARCH m68k)
# Clang 14's atomic pointer store is no single instruction on m68k.
set(ABI_CLANG OFF)
set(ABI_EMULATOR qemu-m68k)
set(ABI_POINTER_BITS 32)
set(ABI_BYTE_ORDER BIG_ENDIAN)
set(ABI_MACHINE "MC68000")
set(ABI_ELF_MACHINE 4)
set(ABI_RELOC_PREFIX R_68K_)
set(ABI_PIC_CODE_RELOCS R_68K_PC8 R_68K_PC16 R_68K_PC32 R_68K_PLT8 R_68K_PLT16 R_68K_PLT32 R_68K_GOT8
    R_68K_GOT16 R_68K_GOT32 R_68K_GOT8O R_68K_GOT16O R_68K_GOT32O)
set(ABI_GOT_RELOCS *:R_68K_GOT8O *:R_68K_GOT16O *:R_68K_GOT32O)
set(ABI_LOADER /lib/ld.so.1)
# -fpic reaches the GOT with a 16-bit offset, which a program's large GOT
# overflows; -fPIC code uses GOT32O.
set(ABI_SMALL_GOT_RELOCS R_68K_GOT16O)
