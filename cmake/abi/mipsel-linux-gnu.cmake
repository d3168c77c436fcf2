# SPDX-License-Identifier: MIT
# 32-bit MIPS, little-endian, o32, glibc.
set(ABI_PRESET mipsel)
set(ABI_DESCRIPTION "32-bit MIPS o32, little-endian")
set(ABI_DEBIAN_ARCH mipsel)
set(ABI_VALGRIND ON)
set(ABI_EMULATOR qemu-mipsel)
set(ABI_POINTER_BITS 32)
set(ABI_BYTE_ORDER LITTLE_ENDIAN)
set(ABI_MACHINE "MIPS R3000")
set(ABI_ELF_MACHINE 8)
set(ABI_RELOC_PREFIX R_MIPS_)
set(ABI_PIC_CODE_RELOCS R_MIPS_GOT16 R_MIPS_CALL16 R_MIPS_GOT_DISP R_MIPS_GOT_PAGE R_MIPS_GOT_OFST
    R_MIPS_GOT_HI16 R_MIPS_GOT_LO16 R_MIPS_CALL_HI16 R_MIPS_CALL_LO16 R_MIPS_GPREL16
    R_MIPS_JALR R_MIPS_PC16 R_MIPS_NONE)
# A global's GOT entry is read with GOT16 (or the large-GOT HI16/LO16
# pair); _gp_disp, taken with HI16/LO16, is the global pointer's offset
# from the function.
set(ABI_GOT_RELOCS *:R_MIPS_GOT16 *:R_MIPS_GOT_DISP *:R_MIPS_GOT_HI16 *:R_MIPS_GOT_LO16)
# A local symbol (a function in another section of the same object) is
# reached as the GOT entry of its 64 KiB page, GOT16, plus LO16.
set(ABI_PIC_PAIRED_RELOCS R_MIPS_LO16:R_MIPS_GOT16)
set(ABI_LINKER_DEFINED_SYMBOLS _gp_disp)
set(ABI_LOADER /lib/ld.so.1)
