# SPDX-License-Identifier: MIT
# 64-bit RISC-V, little-endian, lp64d, glibc.
set(ABI_PRESET riscv64)
set(ABI_DESCRIPTION "64-bit RISC-V, little-endian")
set(ABI_DEBIAN_ARCH riscv64)
set(ABI_EMULATOR qemu-riscv64)
set(ABI_POINTER_BITS 64)
set(ABI_BYTE_ORDER LITTLE_ENDIAN)
set(ABI_MACHINE "RISC-V")
set(ABI_ELF_MACHINE 243)
set(ABI_RELOC_PREFIX R_RISCV_)
set(ABI_PIC_CODE_RELOCS R_RISCV_BRANCH R_RISCV_JAL R_RISCV_CALL R_RISCV_CALL_PLT R_RISCV_RVC_*
    R_RISCV_PCREL_* R_RISCV_GOT_HI20 R_RISCV_RELAX R_RISCV_ALIGN R_RISCV_32_PCREL)
set(ABI_GOT_RELOCS *:R_RISCV_GOT_HI20)
set(ABI_LINKER_DEFINED_SYMBOLS "")
set(ABI_LOADER /lib/ld-linux-riscv64-lp64d.so.1)
# Clang 14's LTO objects do not carry the float ABI, which the linker plugin
# then takes to be soft-float, and ld refuses to mix it with lp64d code.
set(ABI_CLANG_LTO_LINK_FLAGS -Wl,-plugin-opt=-target-abi=lp64d)
