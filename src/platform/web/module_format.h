// Module files on the web: a WebAssembly binary that declares the shared
// block it expects (platform/module_declaration.h) in a custom section of
// its own, named kDeclarationSection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace web::module_format {

inline constexpr std::string_view kDeclarationSection = "chain_shared_block";
// The most a module may hold; a larger one does not fit the page's memory.
inline constexpr std::size_t kLargestModule = 16 * 1024 * 1024;

// 0 when `module` is a WebAssembly binary whose first kDeclarationSection
// declares `layout`. Otherwise failure 200 (not a WebAssembly binary, or
// its sections run past its end) or 201 (another layout, or no
// declaration).
std::int16_t Check(std::string_view module, std::string_view layout);

}  // namespace web::module_format
