# SPDX-License-Identifier: MIT
# 64-bit RISC-V, little-endian, lp64d, glibc.
set(ABI_SYSTEM_PROCESSOR riscv64)
set(ABI_EMULATOR qemu-riscv64)
set(ABI_POINTER_BITS 64)
set(ABI_BYTE_ORDER LITTLE_ENDIAN)
set(ABI_MACHINE "RISC-V")
set(ABI_STRING_ARCH sparc64)  # the search tuned on SPARC measures better here than the portable one
set(ABI_PIC_CODE_RELOCS R_RISCV_BRANCH R_RISCV_JAL R_RISCV_CALL R_RISCV_CALL_PLT R_RISCV_RVC_*
    R_RISCV_PCREL_* R_RISCV_GOT_HI20 R_RISCV_RELAX R_RISCV_ALIGN R_RISCV_32_PCREL)
set(ABI_GOT_RELOCS *:R_RISCV_GOT_HI20)
set(ABI_PC_THUNKS "")
set(ABI_LINKER_DEFINED_SYMBOLS "")
set(ABI_LIBC_NEEDED libc.so.6)
set(ABI_LOADER /lib/ld-linux-riscv64-lp64d.so.1)
set(ABI_CANNOT_RUN "")
set(ABI_CANNOT_RUN_REASON "")
# -fpic and -fPIC make the same code: one GOT model, no small one.
set(ABI_SMALL_GOT_RELOCS "")
set(ABI_CANNOT_LINK_LARGE_GOT "")
# Clang 14's LTO objects do not carry the float ABI, which the linker plugin
# then takes to be soft-float, and ld refuses to mix it with lp64d code.
set(ABI_CLANG_LTO_LINK_FLAGS -Wl,-plugin-opt=-target-abi=lp64d)
