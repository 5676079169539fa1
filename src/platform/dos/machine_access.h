// The PC's hardware as a real-mode program reaches it: memory outside the
// program's segment through FS (the compiler never uses FS itself), the
// I/O ports, the interrupt flag and the BIOS and DOS software interrupts.
#pragma once

#include <cstdint>

namespace dos {

inline std::uint8_t PeekByte(std::uint16_t segment, std::uint16_t offset) {
  std::uint8_t value;
  asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%k2), %0"
               : "=q"(value)
               : "r"(segment), "r"(std::uint32_t{offset})
               : "memory");
  return value;
}

inline std::uint16_t PeekWord(std::uint16_t segment, std::uint16_t offset) {
  std::uint16_t value;
  asm volatile("movw %w1, %%fs\n\tmovw %%fs:(%k2), %0"
               : "=r"(value)
               : "r"(segment), "r"(std::uint32_t{offset})
               : "memory");
  return value;
}

inline std::uint32_t PeekDword(std::uint16_t segment, std::uint16_t offset) {
  std::uint32_t value;
  asm volatile("movw %w1, %%fs\n\tmovl %%fs:(%k2), %0"
               : "=r"(value)
               : "r"(segment), "r"(std::uint32_t{offset})
               : "memory");
  return value;
}

inline void PokeWord(std::uint16_t segment, std::uint16_t offset,
                     std::uint16_t value) {
  asm volatile("movw %w0, %%fs\n\tmovw %w2, %%fs:(%k1)"
               :
               : "r"(segment), "r"(std::uint32_t{offset}), "r"(value)
               : "memory");
}

inline void PokeDword(std::uint16_t segment, std::uint16_t offset,
                      std::uint32_t value) {
  asm volatile("movw %w0, %%fs\n\tmovl %2, %%fs:(%k1)"
               :
               : "r"(segment), "r"(std::uint32_t{offset}), "r"(value)
               : "memory");
}

inline std::uint16_t CodeSegment() {
  std::uint16_t segment;
  asm("movw %%cs, %0" : "=r"(segment));
  return segment;
}

inline std::uint8_t InPort(std::uint16_t port) {
  std::uint8_t value;
  asm volatile("inb %w1, %0" : "=a"(value) : "Nd"(port));
  return value;
}

inline void OutPort(std::uint16_t port, std::uint8_t value) {
  asm volatile("outb %0, %w1" : : "a"(value), "Nd"(port));
}

inline void Cli() { asm volatile("cli" ::: "memory"); }
inline void Sti() { asm volatile("sti" ::: "memory"); }

// Interrupts off while the guard lives; the flags are then put back as they
// were, so that a caller that had them off keeps them off.
class InterruptsOff {
 public:
  InterruptsOff() {
    asm volatile("pushfl\n\tpopl %0\n\tcli" : "=r"(flags_) : : "memory");
  }
  ~InterruptsOff() {
    asm volatile("pushl %0\n\tpopfl" : : "r"(flags_) : "memory", "cc");
  }
  InterruptsOff(const InterruptsOff&) = delete;
  InterruptsOff& operator=(const InterruptsOff&) = delete;

 private:
  std::uint32_t flags_;
};

// Registers in and out of a software interrupt; `carry` and `zero` are the
// flags it returns.
struct Registers {
  std::uint32_t ax = 0;
  std::uint32_t bx = 0;
  std::uint32_t cx = 0;
  std::uint32_t dx = 0;
  std::uint32_t si = 0;
  std::uint32_t di = 0;
  bool carry = false;
  bool zero = false;
};

// Some BIOSes change BP, and some DOS calls ES; both are kept.
template <std::uint8_t kVector>
inline void Interrupt(Registers& r) {
  asm volatile(
      "pushl %%ebp\n\tpushw %%es\n\tint %[vector]\n\tpopw %%es\n\tpopl %%ebp"
      : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "+S"(r.si), "+D"(r.di),
        "=@ccc"(r.carry), "=@ccz"(r.zero)
      : [vector] "i"(kVector)
      : "memory");
}

inline constexpr std::uint32_t Word(std::uint8_t high, std::uint8_t low) {
  return static_cast<std::uint32_t>(high << 8 | low);
}

}  // namespace dos
