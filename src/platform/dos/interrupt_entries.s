# Entry points of the interrupt handlers the program installs. Each saves
# every register and segment register, loads DS, ES and SS from CS, moves
# to a stack of its own and calls a C++ function. A true result (AL) means
# the interrupt was handled: return with IRET. A false result chains to
# the handler that was installed before, through its saved vector.
        .code16

# Saves every register, records the interrupted stack in \name's own
# variables and switches to \stack with DS, ES and SS from CS.
        .macro ENTER name, stack
        pushal
        pushw   %ds
        pushw   %es
        pushw   %fs
        pushw   %gs
        movw    %ss, %cs:\name\()_ss
        movl    %esp, %cs:\name\()_esp
        movw    %cs, %ax
        movw    %ax, %ds
        movw    %ax, %es
        movw    %ax, %ss
        movl    $\stack\()_top, %esp
        cld
        .endm

# Back on the interrupted stack with every register as it was.
        .macro LEAVE name
        movw    %cs:\name\()_ss, %ss
        movl    %cs:\name\()_esp, %esp
        popw    %gs
        popw    %fs
        popw    %es
        popw    %ds
        popal
        .endm

        .macro SAVED_STACK name
        .section .bss.\name, "aw", @nobits
        .balign 4
\name\()_esp:     .skip 4
\name\()_ss:      .skip 2
        .endm

        .macro ENTRY name, handler, previous, stack
        .section .text.\name, "ax"
        .globl  \name
\name:
        ENTER   \name, \stack
        calll   \handler
        movb    %al, %cs:\name\()_handled
        LEAVE   \name
        cmpb    $0, %cs:\name\()_handled
        jne     1f
        ljmp    *%cs:\previous
1:      iret

        SAVED_STACK \name
\name\()_handled: .skip 1
        .endm

        .macro STACK name, size
        .section .bss.\name, "aw", @nobits
        .balign 4
\name:  .skip   \size
\name\()_top:
        .endm

        STACK   keyboard_stack, 1024
        STACK   timer_stack, 512
        STACK   break_stack, 2048
        STACK   critical_error_stack, 1024

        ENTRY   KeyboardInterruptEntry, OnKeyboardInterrupt, previousKeyboardVector, keyboard_stack
        ENTRY   BreakInterruptEntry, OnBreakInterrupt, previousBreakVector, keyboard_stack
        ENTRY   TimerInterruptEntry, OnTimerInterrupt, previousTimerVector, timer_stack
        ENTRY   ControlCInterruptEntry, OnControlCInterrupt, previousControlCVector, break_stack

# DOS calls INT 24h on a disk error it cannot resolve, with AH bit 3 set
# when the call may fail. The program then fails it (AL = 3) and keeps the
# error code (low byte of DI) for the failure number. When failing is not
# allowed the one answer that does not wait for a person is Abort (AL = 2),
# with which DOS ends the program itself, restoring INT 22h to 24h only:
# the machine is put back first, so that no vector is left pointing into
# the memory DOS then frees.
        .section .text.CriticalErrorEntry, "ax"
        .globl  CriticalErrorEntry
CriticalErrorEntry:
        movw    %di, %cs:criticalErrorCode
        movb    $1, %cs:criticalErrorSeen
        testb   $0x08, %ah
        jz      1f
        movb    $3, %al
        iret
1:      ENTER   CriticalErrorEntry, critical_error_stack
        calll   OnAbortingCriticalError
        LEAVE   CriticalErrorEntry
        movb    $2, %al
        iret

        SAVED_STACK CriticalErrorEntry

        .section .bss.vectors, "aw", @nobits
        .balign 4
        .globl  previousKeyboardVector, previousBreakVector
        .globl  previousTimerVector, previousControlCVector
        .globl  criticalErrorCode, criticalErrorSeen
previousKeyboardVector: .skip 4
previousBreakVector:    .skip 4
previousTimerVector:    .skip 4
previousControlCVector: .skip 4
criticalErrorCode:      .skip 2
criticalErrorSeen:      .skip 1

        .section .note.GNU-stack, "", @progbits
