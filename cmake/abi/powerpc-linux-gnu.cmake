# SPDX-License-Identifier: MIT
# 32-bit PowerPC, big-endian, glibc.
set(ABI_PRESET powerpc)
set(ABI_DESCRIPTION "32-bit PowerPC, big-endian")
set(ABI_DEBIAN_ARCH powerpc)
set(ABI_EMULATOR qemu-ppc)
set(ABI_POINTER_BITS 32)
set(ABI_BYTE_ORDER BIG_ENDIAN)
set(ABI_MACHINE "PowerPC")
set(ABI_ELF_MACHINE 20)
set(ABI_RELOC_PREFIX R_PPC_)
set(ABI_PIC_CODE_RELOCS R_PPC_REL24 R_PPC_PLTREL24 R_PPC_LOCAL24PC R_PPC_REL14*
    R_PPC_REL16* R_PPC_REL32 R_PPC_GOT16*)
# With -fPIC the compiler keeps the addresses its code needs in its own
# table, .got2, one R_PPC_ADDR32 entry each, read PC-relatively; -fpic
# code uses the linker's GOT (R_PPC_GOT16*) instead.
set(ABI_GOT_RELOCS .rela.got2:R_PPC_ADDR32 *:R_PPC_GOT16*)
set(ABI_LOADER /lib/ld.so.1)
# -fpic reaches the linker's GOT with a 16-bit offset, which a program's
# large GOT overflows; -fPIC code reads its own .got2 table instead.
set(ABI_SMALL_GOT_RELOCS R_PPC_GOT16)
