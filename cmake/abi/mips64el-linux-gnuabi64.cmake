# SPDX-License-Identifier: MIT
# 64-bit MIPS, little-endian, n64, glibc.
set(ABI_PRESET mips64el)
set(ABI_DESCRIPTION "64-bit MIPS n64, little-endian")
set(ABI_DEBIAN_ARCH mips64el)
set(ABI_VALGRIND ON)
set(ABI_SYSTEM_PROCESSOR mips64)
set(ABI_EMULATOR qemu-mips64el)
set(ABI_POINTER_BITS 64)
set(ABI_BYTE_ORDER LITTLE_ENDIAN)
set(ABI_MACHINE "MIPS R3000")
set(ABI_ELF_MACHINE 8)
set(ABI_RELOC_PREFIX R_MIPS_)
# The global pointer is computed from the function's own address
# (GPREL16 composed with SUB and HI16/LO16), so no linker symbol is named.
set(ABI_PIC_CODE_RELOCS R_MIPS_GOT_DISP R_MIPS_GOT_PAGE R_MIPS_GOT_OFST R_MIPS_GOT_HI16 R_MIPS_GOT_LO16
    R_MIPS_CALL16 R_MIPS_CALL_HI16 R_MIPS_CALL_LO16 R_MIPS_GPREL16 R_MIPS_JALR
    R_MIPS_PC16 R_MIPS_NONE)
set(ABI_GOT_RELOCS *:R_MIPS_GOT_DISP *:R_MIPS_GOT_HI16 *:R_MIPS_GOT_LO16)
set(ABI_LINKER_DEFINED_SYMBOLS "")
set(ABI_LOADER /lib64/ld.so.1)
# The static programs ld.bfd 2.40 links from Clang 14's LTO objects crash
# at start-up; gold's run.
set(ABI_CLANG_LTO_LINK_FLAGS -fuse-ld=gold)
