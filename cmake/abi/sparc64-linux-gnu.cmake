# SPDX-License-Identifier: MIT
# 64-bit SPARC V9, big-endian, glibc.
set(ABI_PRESET sparc64)
set(ABI_DESCRIPTION "64-bit SPARC V9, big-endian")
set(ABI_DEBIAN_ARCH sparc64)
set(ABI_EMULATOR qemu-sparc64)
set(ABI_POINTER_BITS 64)
set(ABI_BYTE_ORDER BIG_ENDIAN)
set(ABI_MACHINE "Sparc v9")
set(ABI_ELF_MACHINE 43)
set(ABI_RELOC_PREFIX R_SPARC_)
set(ABI_PIC_CODE_RELOCS R_SPARC_WPLT30 R_SPARC_WDISP* R_SPARC_PC22 R_SPARC_PC10
    R_SPARC_DISP32 R_SPARC_GOTDATA_* R_SPARC_GOT10 R_SPARC_GOT13 R_SPARC_GOT22)
set(ABI_GOT_RELOCS *:R_SPARC_GOTDATA_OP* *:R_SPARC_GOT10 *:R_SPARC_GOT13 *:R_SPARC_GOT22)
set(ABI_PC_THUNKS "__sparc_get_pc_thunk.*")
set(ABI_LOADER /lib64/ld-linux.so.2)
# -fpic reaches the GOT with a 13-bit offset, which a program's large GOT
# overflows; -fPIC code uses the GOTDATA_OP sequence instead.
set(ABI_SMALL_GOT_RELOCS R_SPARC_GOT13)
