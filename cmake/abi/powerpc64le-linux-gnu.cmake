# SPDX-License-Identifier: MIT
# 64-bit PowerPC, little-endian, ELFv2, glibc.
set(ABI_SYSTEM_PROCESSOR ppc64le)
set(ABI_EMULATOR qemu-ppc64le)
set(ABI_POINTER_BITS 64)
set(ABI_BYTE_ORDER LITTLE_ENDIAN)
set(ABI_MACHINE "PowerPC64")
set(ABI_STRING_ARCH powerpc64)
set(ABI_PIC_CODE_RELOCS R_PPC64_REL24 R_PPC64_REL24_NOTOC R_PPC64_REL14* R_PPC64_REL16* R_PPC64_REL32
    R_PPC64_REL64 R_PPC64_TOC16* R_PPC64_GOT16* R_PPC64_PLT16* R_PPC64_TOCSAVE
    R_PPC64_PCREL34 R_PPC64_GOT_PCREL34 R_PPC64_PLT_PCREL34*)
# The code loads the variable's address from a TOC entry the compiler
# emits, one R_PPC64_ADDR64 each; small-model code uses the linker's GOT.
set(ABI_GOT_RELOCS .rela.toc:R_PPC64_ADDR64 *:R_PPC64_GOT16* *:R_PPC64_GOT_PCREL34)
set(ABI_PC_THUNKS "")
set(ABI_LINKER_DEFINED_SYMBOLS .TOC.)
set(ABI_LIBC_NEEDED libc.so.6)
set(ABI_LOADER /lib64/ld64.so.2)
set(ABI_CANNOT_RUN "")
set(ABI_CANNOT_RUN_REASON "")
# -fpic and -fPIC make the same code: one GOT model, no small one.
set(ABI_SMALL_GOT_RELOCS "")
set(ABI_CANNOT_LINK_LARGE_GOT "")
