# SPDX-License-Identifier: MIT
# 32-bit SPARC V8+, big-endian, glibc (the sparc64 compiler's -m32).
set(ABI_SYSTEM_PROCESSOR sparc)
set(ABI_EMULATOR qemu-sparc32plus)
set(ABI_TOOLCHAIN_TRIPLET sparc64-linux-gnu)
# V8+ is the UltraSPARC's instructions in the 32-bit ABI: GCC's default for
# -m32, not Clang's (V8, whose atomics are calls).
set(ABI_TOOLCHAIN_FLAGS -m32 -mcpu=ultrasparc)
set(ABI_TOOLCHAIN_LIBDIR lib32)
set(ABI_POINTER_BITS 32)
set(ABI_BYTE_ORDER BIG_ENDIAN)
set(ABI_MACHINE "Sparc v8+")
set(ABI_STRING_ARCH sparc64)
set(ABI_PIC_CODE_RELOCS R_SPARC_WPLT30 R_SPARC_WDISP* R_SPARC_PC22 R_SPARC_PC10 R_SPARC_DISP32
    R_SPARC_GOTDATA_* R_SPARC_GOT10 R_SPARC_GOT13 R_SPARC_GOT22)
set(ABI_GOT_RELOCS *:R_SPARC_GOTDATA_OP* *:R_SPARC_GOT10 *:R_SPARC_GOT13 *:R_SPARC_GOT22)
set(ABI_PC_THUNKS "__sparc_get_pc_thunk.*")
set(ABI_LINKER_DEFINED_SYMBOLS _GLOBAL_OFFSET_TABLE_)
set(ABI_LIBC_NEEDED libc.so.6)
set(ABI_LOADER /lib/ld-linux.so.2)
set(ABI_CANNOT_RUN "")
set(ABI_CANNOT_RUN_REASON "")
# -fpic reaches the GOT with a 13-bit offset, which a program's large GOT
# overflows; -fPIC code uses the GOTDATA_OP sequence instead.
set(ABI_SMALL_GOT_RELOCS R_SPARC_GOT13)
set(ABI_CANNOT_LINK_LARGE_GOT "")
