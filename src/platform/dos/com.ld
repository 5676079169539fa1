/* A .COM program: one 64 KiB segment, loaded at offset 100h. The stacks
   live in .bss; everything must end below F000h, so that the program never
   reaches the top of its segment. The build links with --oformat elf32-i386
   and flattens the result with objcopy, because ld collects no unused
   sections when it writes the binary itself. */
OUTPUT_FORMAT(binary)
OUTPUT_ARCH(i386)
ENTRY(_start)

SECTIONS
{
  . = 0x100;
  .text : {
    /* A module's signature, a jump over its declaration to _start. */
    KEEP(*(.module_signature))
    __signature_end = .;
    KEEP(*(.text.start))
    *(.text .text.*)
  }
  .rodata : { *(.rodata .rodata.*) }
  .init_array : ALIGN(4) {
    __init_array_start = .;
    KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
    KEEP(*(.init_array))
    __init_array_end = .;
  }
  .data : { *(.data .data.*) }
  .bss (NOLOAD) : ALIGN(4) {
    __bss_start = .;
    *(.bss .bss.*)
    *(COMMON)
    __bss_end = .;
  }
  __program_end = .;
  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.ctors) *(.dtors) }
}

ASSERT(__program_end <= 0xF000, "the program does not fit below F000h")
ASSERT(_start == __signature_end, "the start-up code must follow the signature")
