# SPDX-License-Identifier: MIT
# Alpha, 64-bit little-endian, glibc (whose SONAME is libc.so.6.1).
set(ABI_PRESET alpha)
set(ABI_DESCRIPTION "Alpha, 64-bit little-endian")
set(ABI_DEBIAN_ARCH alpha)
# Clang 14 has no Alpha backend.
set(ABI_CLANG OFF)
set(ABI_EMULATOR qemu-alpha)
set(ABI_POINTER_BITS 64)
set(ABI_BYTE_ORDER LITTLE_ENDIAN)
set(ABI_MACHINE "Alpha")
set(ABI_ELF_MACHINE 36902)
set(ABI_RELOC_PREFIX R_ALPHA_)
set(ABI_STRING_ARCH_DIR alpha)
set(ABI_PIC_CODE_RELOCS R_ALPHA_GPDISP R_ALPHA_LITERAL R_ALPHA_LITUSE R_ALPHA_GPREL16 R_ALPHA_GPRELHIGH
    R_ALPHA_GPRELLOW R_ALPHA_BRSGP R_ALPHA_BRADDR R_ALPHA_HINT R_ALPHA_SREL*)
# A LITERAL relocation loads the variable's address from the GOT.
set(ABI_GOT_RELOCS *:R_ALPHA_LITERAL)
set(ABI_LINKER_DEFINED_SYMBOLS "")
set(ABI_LIBC_NEEDED libc.so.6.1)
set(ABI_LOADER /lib/ld-linux.so.2)
set(ABI_CANNOT_RUN "static-programs")
set(ABI_CANNOT_RUN_REASON "QEMU 7.2 crashes even a static hello world on alpha")
