// Empty on purpose: under -m16 the header-only standard library parts
// include this 32-bit glibc header, which the freestanding build lacks.
