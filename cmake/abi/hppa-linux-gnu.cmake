# SPDX-License-Identifier: MIT
# 32-bit PA-RISC, big-endian, glibc.
set(ABI_PRESET hppa)
set(ABI_DESCRIPTION "32-bit PA-RISC, big-endian")
set(ABI_DEBIAN_ARCH hppa)
# Clang 14 has no PA-RISC backend.
set(ABI_CLANG OFF)
set(ABI_SYSTEM_PROCESSOR parisc)
set(ABI_EMULATOR qemu-hppa)
set(ABI_POINTER_BITS 32)
set(ABI_BYTE_ORDER BIG_ENDIAN)
set(ABI_MACHINE "HPPA")
set(ABI_ELF_MACHINE 15)
set(ABI_RELOC_PREFIX R_PARISC_)
set(ABI_PIC_CODE_RELOCS R_PARISC_PCREL* R_PARISC_DLTIND* R_PARISC_DLTREL*)
# The data linkage table is the GOT; code reaches it through %r19.
set(ABI_GOT_RELOCS *:R_PARISC_DLTIND*)
set(ABI_LINKER_DEFINED_SYMBOLS "")
set(ABI_LOADER /lib/ld.so.1)
