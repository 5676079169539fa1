# Start-up code of a .COM program: DOS loads the file at CS:0100h with the
# program segment prefix below it. Sets up the segments and the 32-bit
# stack the compiled code expects, clears .bss, runs the global
# constructors and calls DosMain, which never returns. It refuses to run
# on a processor older than the 386, or in less than 64 KiB.
        .code16
        .section .text.start, "ax"
        .globl  _start
_start:
        # A 386 is told by the flags: an 8086 keeps bits 12 to 15 set, a
        # 286 in real mode keeps bits 12 to 14 clear. Only 16-bit
        # instructions come before this test; DOS starts a .COM program
        # with DS = CS, which the message needs. The flags as DOS gave them
        # are put back on a 386 (a refusal ends the program, leaving them
        # on the stack).
        pushf
        pushf
        popw    %ax
        andw    $0x0FFF, %ax
        pushw   %ax
        popf
        pushf
        popw    %ax
        andw    $0xF000, %ax
        cmpw    $0xF000, %ax
        je      not_a_386
        pushf
        popw    %ax
        orw     $0x7000, %ax
        pushw   %ax
        popf
        pushf
        popw    %ax
        popf
        testw   $0x7000, %ax
        jz      not_a_386
        movw    %cs, %ax
        movw    %ax, %ds
        movw    %ax, %es
        # PSP:0002 is the first segment past the memory DOS gave us.
        movw    0x0002, %bx
        subw    %ax, %bx
        cmpw    $0x1000, %bx
        jb      too_little_memory
        cli
        movw    %ax, %ss
        movl    $main_stack_top, %esp
        sti
        cld
        movw    $__bss_start, %di
        movw    $__bss_end, %cx
        subw    %di, %cx
        xorb    %al, %al
        rep stosb
        movw    $__init_array_start, %si
run_constructors:
        cmpw    $__init_array_end, %si
        jae     constructors_done
        pushw   %si
        calll   *(%si)
        popw    %si
        addw    $4, %si
        jmp     run_constructors
constructors_done:
        calll   DosMain
        movw    $0x4c00, %ax
        int     $0x21

not_a_386:
        movw    $not_a_386_message, %dx
        jmp     refuse
too_little_memory:
        movw    $too_little_message, %dx
refuse:
        movb    $0x09, %ah
        int     $0x21
        movw    $0x4c07, %ax
        int     $0x21

        .section .rodata.start, "a"
not_a_386_message:
        .ascii  "This program needs a 386 or later.\r\n$"
too_little_message:
        .ascii  "This program needs 64 KiB of free memory.\r\n$"

        .section .bss.stack, "aw", @nobits
        .balign 4
main_stack:
        .skip   8192
main_stack_top:

        .section .note.GNU-stack, "", @progbits
