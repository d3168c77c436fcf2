# SPDX-License-Identifier: MIT
# 32-bit SPARC V8+, big-endian, glibc (the sparc64 compiler's -m32).
set(ABI_PRESET sparc)
set(ABI_DESCRIPTION "32-bit SPARC V8+ (sparc64 compiler, -m32), big-endian")
# No Debian architecture: Debian 12 has no 32-bit SPARC port.
set(ABI_EMULATOR qemu-sparc32plus)
set(ABI_TOOLCHAIN_TRIPLET sparc64-linux-gnu)
# V8+ is the UltraSPARC's instructions in the 32-bit ABI: GCC's default for
# -m32, not Clang's (V8, whose atomics are calls).
set(ABI_TOOLCHAIN_FLAGS -m32 -mcpu=ultrasparc)
set(ABI_TOOLCHAIN_LIBDIR lib32)
set(ABI_REQUIRES sparc64-linux-gnu-g++:g++-sparc64-linux-gnu
    /usr/lib/gcc-cross/sparc64-linux-gnu/12/32/libstdc++.so:g++-multilib-sparc64-linux-gnu
    qemu-sparc32plus:qemu-user)
set(ABI_POINTER_BITS 32)
set(ABI_BYTE_ORDER BIG_ENDIAN)
set(ABI_MACHINE "Sparc v8+")
set(ABI_ELF_MACHINE 18)
# GNU as marks a 32-bit SPARC object v8+ only once it assembles a V9
# instruction, so V8 code of the same ABI (Clang's string search) is plain SPARC.
set(ABI_MACHINE_SUBSETS Sparc=2)
set(ABI_RELOC_PREFIX R_SPARC_)
set(ABI_PIC_CODE_RELOCS R_SPARC_WPLT30 R_SPARC_WDISP* R_SPARC_PC22 R_SPARC_PC10 R_SPARC_DISP32
    R_SPARC_GOTDATA_* R_SPARC_GOT10 R_SPARC_GOT13 R_SPARC_GOT22)
set(ABI_GOT_RELOCS *:R_SPARC_GOTDATA_OP* *:R_SPARC_GOT10 *:R_SPARC_GOT13 *:R_SPARC_GOT22)
set(ABI_PC_THUNKS "__sparc_get_pc_thunk.*")
set(ABI_LOADER /lib/ld-linux.so.2)
# -fpic reaches the GOT with a 13-bit offset, which a program's large GOT
# overflows; -fPIC code uses the GOTDATA_OP sequence instead.
set(ABI_SMALL_GOT_RELOCS R_SPARC_GOT13)
