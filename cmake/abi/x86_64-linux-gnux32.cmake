# SPDX-License-Identifier: MIT
# x32: x86-64 code, 32-bit pointers (ILP32), glibc.
set(ABI_SYSTEM_PROCESSOR x86_64)
set(ABI_EMULATOR "")
set(ABI_POINTER_BITS 32)
set(ABI_BYTE_ORDER LITTLE_ENDIAN)
set(ABI_MACHINE "Advanced Micro Devices X86-64")
set(ABI_STRING_ARCH x86_64)
set(ABI_PIC_CODE_RELOCS R_X86_64_PC32 R_X86_64_PLT32 R_X86_64_GOTPCREL R_X86_64_GOTPCRELX
    R_X86_64_REX_GOTPCRELX R_X86_64_GOTPC32 R_X86_64_PC64)
set(ABI_GOT_RELOCS *:R_X86_64_GOTPCREL *:R_X86_64_GOTPCRELX *:R_X86_64_REX_GOTPCRELX)
set(ABI_PC_THUNKS "")
set(ABI_LINKER_DEFINED_SYMBOLS _GLOBAL_OFFSET_TABLE_)
set(ABI_LIBC_NEEDED libc.so.6)
set(ABI_LOADER /libx32/ld-linux-x32.so.2)
set(ABI_CANNOT_RUN "programs")
set(ABI_CANNOT_RUN_REASON "no x32 support in the kernel and no QEMU target, so only the build and the checks of the built files run")
# -fpic and -fPIC make the same code: one GOT model, no small one.
set(ABI_SMALL_GOT_RELOCS "")
set(ABI_CANNOT_LINK_LARGE_GOT "")
