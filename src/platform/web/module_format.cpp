/*
 * Walks the sections of a WebAssembly binary, looking for the custom section that declares the
 * shared block's layout. Check moves one offset through the file, and ReadNumber advances it past
 * each length it decodes. The walk goes on after a declaration is found, so a section that
 * overruns the file later on still gives kNotAModule.
 */
#include "platform/web/module_format.h"

#include <optional>

#include "platform/failures.h"
#include "platform/module_declaration.h"

namespace web::module_format {
namespace {

namespace failure = platform::failure;

constexpr std::string_view kPreamble{"\0asm\1\0\0\0", 8};
constexpr std::uint8_t kCustomSection = 0;

// An unsigned LEB128 number of at most 32 bits at `at`, which it moves on.
std::optional<std::uint32_t> ReadNumber(std::string_view bytes,
                                        std::size_t& at) {
  std::uint32_t value = 0;
  // Five groups of seven bits cover 32 bits, lowest group first: E5 8E 26 gives 101 + (14 << 7) +
  // (38 << 14) = 624485.
  for (int shift = 0; shift < 35; shift += 7) {
    if (at >= bytes.size()) return std::nullopt;
    const auto byte = static_cast<std::uint8_t>(bytes[at++]);
    value |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) return value;
  }
  return std::nullopt;
}

}  // namespace

std::int16_t Check(std::string_view module, std::string_view layout) {
  if (!module.starts_with(kPreamble)) return failure::kNotAModule;
  std::size_t at = kPreamble.size();
  std::optional<std::string_view> declared;
  while (at < module.size()) {
    const auto id = static_cast<std::uint8_t>(module[at++]);
    const std::optional<std::uint32_t> size = ReadNumber(module, at);
    // Compares with the bytes left instead of adding to `at`, so a huge size cannot wrap around;
    // `at` never passes the end.
    if (!size || *size > module.size() - at) return failure::kNotAModule;
    const std::string_view section = module.substr(at, *size);
    at += *size;
    if (id != kCustomSection || declared) continue;
    std::size_t nameAt = 0;
    const std::optional<std::uint32_t> nameSize = ReadNumber(section, nameAt);
    if (!nameSize || *nameSize > section.size() - nameAt)
      return failure::kNotAModule;
    if (section.substr(nameAt, *nameSize) != kDeclarationSection) continue;
    const std::string_view payload = section.substr(nameAt + *nameSize);
    declared = platform::module_declaration::ScanText(payload, true).layout;
    // A section of the right name without a readable layout ends the check; no later one is tried.
    if (!declared) return failure::kSharedBlockMismatch;
  }
  return declared && *declared == layout ? 0 : failure::kSharedBlockMismatch;
}

}  // namespace web::module_format
