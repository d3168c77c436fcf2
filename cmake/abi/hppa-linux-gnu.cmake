# SPDX-License-Identifier: MIT
# 32-bit PA-RISC, big-endian, glibc.
set(ABI_SYSTEM_PROCESSOR parisc)
set(ABI_EMULATOR qemu-hppa)
set(ABI_POINTER_BITS 32)
set(ABI_BYTE_ORDER BIG_ENDIAN)
set(ABI_MACHINE "HPPA")
set(ABI_STRING_ARCH sparc64)  # the search tuned on SPARC, with its hppa stride, measures better here than the portable one
set(ABI_PIC_CODE_RELOCS R_PARISC_PCREL* R_PARISC_DLTIND* R_PARISC_DLTREL*)
# The data linkage table is the GOT; code reaches it through %r19.
set(ABI_GOT_RELOCS *:R_PARISC_DLTIND*)
set(ABI_PC_THUNKS "")
set(ABI_LINKER_DEFINED_SYMBOLS "")
set(ABI_LIBC_NEEDED libc.so.6)
set(ABI_LOADER /lib/ld.so.1)
set(ABI_CANNOT_RUN "")
set(ABI_CANNOT_RUN_REASON "")
# -fpic and -fPIC make the same code: one GOT model, no small one.
set(ABI_SMALL_GOT_RELOCS "")
set(ABI_CANNOT_LINK_LARGE_GOT "")
