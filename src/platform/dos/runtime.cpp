// What the compiler calls on its own in a program without a C library:
// the memory and string primitives, the C++ ABI hooks for virtual
// destructors and pure virtual functions, and the registration of static
// destructors, which never run because the program ends through DOS.
#include <cstddef>

extern "C" {

void* memcpy(void* destination, const void* source, std::size_t count) {
  auto* to = static_cast<unsigned char*>(destination);
  const auto* from = static_cast<const unsigned char*>(source);
  while (count-- != 0) *to++ = *from++;
  return destination;
}

void* memmove(void* destination, const void* source, std::size_t count) {
  auto* to = static_cast<unsigned char*>(destination);
  const auto* from = static_cast<const unsigned char*>(source);
  if (to <= from || to >= from + count)
    return memcpy(destination, source, count);
  while (count-- != 0) to[count] = from[count];
  return destination;
}

void* memset(void* destination, int value, std::size_t count) {
  auto* to = static_cast<unsigned char*>(destination);
  while (count-- != 0) *to++ = static_cast<unsigned char>(value);
  return destination;
}

int memcmp(const void* left, const void* right, std::size_t count) {
  const auto* a = static_cast<const unsigned char*>(left);
  const auto* b = static_cast<const unsigned char*>(right);
  for (; count != 0; --count, ++a, ++b)
    if (*a != *b) return *a < *b ? -1 : 1;
  return 0;
}

void* memchr(const void* memory, int value, std::size_t count) {
  const auto* at = static_cast<const unsigned char*>(memory);
  for (; count != 0; --count, ++at)
    if (*at == static_cast<unsigned char>(value))
      return const_cast<unsigned char*>(at);
  return nullptr;
}

std::size_t strlen(const char* text) {
  std::size_t length = 0;
  while (text[length] != 0) ++length;
  return length;
}

void* __dso_handle = nullptr;

int __cxa_atexit(void (*)(void*), void*, void*) { return 0; }

// A pure virtual function called during construction: nothing sensible
// is left to do but stop.
void __cxa_pure_virtual() {
  for (;;) {
  }
}

}  // extern "C"

void operator delete(void*, std::size_t) {}
void operator delete(void*) {}
