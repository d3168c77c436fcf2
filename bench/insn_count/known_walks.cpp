// SPDX-License-Identifier: MIT
// Two hand-written walks whose instruction counts are known exactly, for the
// counter to be checked against before its figures are trusted. Both walk a
// string to its NUL; they differ in how their loop branch treats its delay
// slot, since the C library's SPARC assembly relies on annulled slots.
//
// known_walk_delay:    3 per byte, then ldub, brnz, add, retl, nop: 3L + 5
// known_walk_annulled: the same, but the not-taken branch skips its slot:
//                      3L + 4
#if !defined(__sparc__) || !defined(__arch64__)
#error "the known walks are 64-bit SPARC code"
#endif

asm(R"(
        .text
        .align  4
        .globl  known_walk_delay
        .type   known_walk_delay, #function
known_walk_delay:
1:      ldub    [%o0], %o1
        brnz,pt %o1, 1b
         add    %o0, 1, %o0
        retl
         nop
        .size   known_walk_delay, .-known_walk_delay

        .align  4
        .globl  known_walk_annulled
        .type   known_walk_annulled, #function
known_walk_annulled:
1:      ldub    [%o0], %o1
        brnz,a,pt %o1, 1b
         add    %o0, 1, %o0
        retl
         nop
        .size   known_walk_annulled, .-known_walk_annulled
)");
