# SPDX-License-Identifier: MIT
# 32-bit Arm, little-endian, hard-float EABI, glibc.
set(ABI_PRESET armhf)
set(ABI_DESCRIPTION "32-bit Arm hard-float, little-endian")
set(ABI_DEBIAN_ARCH armhf)
set(ABI_VALGRIND ON)
set(ABI_SYSTEM_PROCESSOR armv7l)
set(ABI_EMULATOR qemu-arm)
set(ABI_POINTER_BITS 32)
set(ABI_BYTE_ORDER LITTLE_ENDIAN)
set(ABI_MACHINE "ARM")
set(ABI_ELF_MACHINE 40)
set(ABI_RELOC_PREFIX R_ARM_)
set(ABI_PIC_CODE_RELOCS R_ARM_CALL R_ARM_JUMP24 R_ARM_PC24 R_ARM_PLT32 R_ARM_THM_CALL R_ARM_THM_JUMP*
    R_ARM_REL32 R_ARM_PREL31 R_ARM_BASE_PREL R_ARM_GOT_BREL R_ARM_GOT_PREL R_ARM_GOTOFF32
    R_ARM_MOVW_PREL_NC R_ARM_MOVT_PREL R_ARM_THM_MOVW_PREL_NC R_ARM_THM_MOVT_PREL
    R_ARM_THM_PC* R_ARM_V4BX)
set(ABI_GOT_RELOCS *:R_ARM_GOT_BREL *:R_ARM_GOT_PREL)
set(ABI_LOADER /lib/ld-linux-armhf.so.3)
# ld.bfd 2.40 aborts (an internal error) linking Clang 14's LTO objects for
# ARM; gold links them.
set(ABI_CLANG_LTO_LINK_FLAGS -fuse-ld=gold)
