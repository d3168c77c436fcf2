# SPDX-License-Identifier: MIT
# 64-bit PowerPC, big-endian, ELFv1, glibc.
set(ABI_PRESET powerpc64)
set(ABI_DESCRIPTION "64-bit PowerPC ELFv1, big-endian")
set(ABI_DEBIAN_ARCH ppc64)
set(ABI_VALGRIND ON)
set(ABI_SYSTEM_PROCESSOR ppc64)
set(ABI_EMULATOR qemu-ppc64)
set(ABI_POINTER_BITS 64)
set(ABI_BYTE_ORDER BIG_ENDIAN)
set(ABI_MACHINE "PowerPC64")
set(ABI_ELF_MACHINE 21)
set(ABI_RELOC_PREFIX R_PPC64_)
set(ABI_PIC_CODE_RELOCS R_PPC64_REL24 R_PPC64_REL14* R_PPC64_REL16* R_PPC64_REL32 R_PPC64_REL64
    R_PPC64_TOC16* R_PPC64_GOT16* R_PPC64_PLT16* R_PPC64_TOCSAVE)
# The code loads the variable's address from a TOC entry the compiler
# emits, one R_PPC64_ADDR64 each; small-model code uses the linker's GOT.
set(ABI_GOT_RELOCS .rela.toc:R_PPC64_ADDR64 *:R_PPC64_GOT16*)
set(ABI_LINKER_DEFINED_SYMBOLS .TOC.)
set(ABI_LOADER /lib64/ld64.so.1)
