# HLTWAIT.COM, the floor of a key wait in DOSBox: the BIOS key poll
# (INT 16h, 01h) with the processor halted until the next interrupt while
# no key waits; it ends on the first key. compare_builds.py assembles it.
        .code16
        .text
        .globl  _start
_start:
        movb    $0x01, %ah
        int     $0x16
        jnz     1f
        sti
        hlt
        jmp     _start
1:      movw    $0x4c00, %ax
        int     $0x21

        .section .note.GNU-stack, "", @progbits
