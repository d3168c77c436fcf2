# SPDX-License-Identifier: MIT
# 32-bit x86, little-endian, glibc.
set(ABI_SYSTEM_PROCESSOR i686)
set(ABI_EMULATOR qemu-i386)
set(ABI_POINTER_BITS 32)
set(ABI_BYTE_ORDER LITTLE_ENDIAN)
set(ABI_MACHINE "Intel 80386")
set(ABI_STRING_ARCH sparc64)  # the search tuned on SPARC measures better here than the portable one
set(ABI_PIC_CODE_RELOCS R_386_PC32 R_386_PLT32 R_386_GOTPC R_386_GOTOFF
    R_386_GOT32 R_386_GOT32X)
set(ABI_GOT_RELOCS *:R_386_GOT32 *:R_386_GOT32X)
set(ABI_PC_THUNKS "__x86.get_pc_thunk.*")
set(ABI_LINKER_DEFINED_SYMBOLS _GLOBAL_OFFSET_TABLE_)
set(ABI_LIBC_NEEDED libc.so.6)
set(ABI_LOADER /lib/ld-linux.so.2)
set(ABI_CANNOT_RUN "")
set(ABI_CANNOT_RUN_REASON "")
# -fpic and -fPIC make the same code: one GOT model, no small one.
set(ABI_SMALL_GOT_RELOCS "")
set(ABI_CANNOT_LINK_LARGE_GOT "")
