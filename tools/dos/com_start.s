# Start-up code of a .COM program: DOS loads the file at CS:0100h with the
# program segment prefix below it. Sets up the segments and the 32-bit
# stack the compiled code expects, clears .bss, runs the global
# constructors and calls DosMain, which never returns.
        .code16
        .section .text.start, "ax"
        .globl  _start
_start:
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

too_little_memory:
        movb    $0x09, %ah
        movw    $too_little_message, %dx
        int     $0x21
        movw    $0x4c07, %ax
        int     $0x21

        .section .rodata.start, "a"
too_little_message:
        .ascii  "This program needs 64 KiB of free memory.\r\n$"

        .section .bss.stack, "aw", @nobits
        .balign 4
main_stack:
        .skip   8192
main_stack_top:

        .section .note.GNU-stack, "", @progbits
