# SPDX-License-Identifier: MIT
# x86-64, LP64, musl.
set(ABI_POINTER_BITS 64)
set(ABI_BYTE_ORDER LITTLE_ENDIAN)
set(ABI_MACHINE "Advanced Micro Devices X86-64")
set(ABI_PIC_CODE_RELOCS R_X86_64_PC32 R_X86_64_PLT32 R_X86_64_GOTPCREL
    R_X86_64_GOTPCRELX R_X86_64_REX_GOTPCRELX R_X86_64_GOTPC32 R_X86_64_PC64)
set(ABI_GOT_RELOCS *:R_X86_64_GOTPCREL *:R_X86_64_GOTPCRELX *:R_X86_64_REX_GOTPCRELX)
set(ABI_PC_THUNKS "")
set(ABI_LINKER_DEFINED_SYMBOLS _GLOBAL_OFFSET_TABLE_)
set(ABI_LIBC_NEEDED libc.so)
set(ABI_LOADER /lib/ld-musl-x86_64.so.1)
# musl's headers leave _FORTIFY_SOURCE without effect: no checked copies.
set(ABI_LIBC_FORTIFY_SOURCE OFF)
# musl's libc.so has no SONAME, and valgrind replaces an allocator by the
# SONAME of the object that defines it.
set(ABI_MEMCHECK_OPTIONS --soname-synonyms=somalloc=NONE)
set(ABI_CANNOT_RUN "")
set(ABI_CANNOT_RUN_REASON "")
