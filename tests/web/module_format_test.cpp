// Modules on the web: which WebAssembly binaries the chain accepts, by
// their custom sections.
#include "platform/web/module_format.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/failures.h"

namespace {

namespace failure = platform::failure;
using web::module_format::Check;

constexpr std::string_view kLayout = "INT16*12";
// The length is given because the text holds NUL bytes: without it the string would end at the
// first one and be empty. The eight bytes are the WebAssembly magic and version 1, low byte first.
const std::string kPreamble("\0asm\1\0\0\0", 8);

// A section: its id, its size as LEB128, its contents.
std::string Section(char id, const std::string& contents) {
  std::string section(1, id);
  std::size_t size = contents.size();
  // Seven bits go out per round, lowest first, with the top bit set while more follow: 200 becomes
  // 0xC8 0x01. Testing at the end makes a size of 0 still yield its one byte.
  do {
    const char byte = static_cast<char>(size & 0x7F);
    size >>= 7;
    section += static_cast<char>(byte | (size != 0 ? 0x80 : 0));
  } while (size != 0);
  return section + contents;
}

// A custom section has id 0 and starts with its name, preceded by the name's length. That length
// is written as a single byte, which is valid LEB128 only up to 127 characters.
std::string Custom(const std::string& name, const std::string& payload) {
  return Section(
      0, std::string(1, static_cast<char>(name.size())) + name + payload);
}

const std::string kDeclared =
    Custom("chain_shared_block", "CHAIN-SHARED-BLOCK:INT16*12;");
// A type section with one function type, () -> ().
const std::string kTypes = Section(1, std::string("\1\x60\0\0", 4));

struct Case {
  const char* what;
  std::string module;
  int16_t failure;
};

TEST(WebModuleFormat, AcceptsTheDeclarationInItsSectionOnly) {
  const std::string large(200, 'x');  // a size of two LEB128 bytes
  // Files that are not well-formed version 1 binaries expect kNotAModule; well-formed ones without
  // the right declaration expect kSharedBlockMismatch. The damage may come after a good
  // declaration: the truncated case ends in a section that claims four bytes and has one, so
  // finding the declaration is not enough to accept. In "name past its section" the length byte
  // 0x40 asks for 64 characters where four remain. The endless size sets the continuation bit in
  // six bytes, though a 32-bit LEB128 number has at most five.
  const Case cases[] = {
      {"declared", kPreamble + kTypes + kDeclared, 0},
      {"declared first", kPreamble + kDeclared + kTypes, 0},
      {"after a large custom section",
       kPreamble + Custom("other", large) + kDeclared, 0},
      {"first declaration counts",
       kPreamble + kDeclared +
           Custom("chain_shared_block", "CHAIN-SHARED-BLOCK:INT32*2;"),
       0},
      {"other layout",
       kPreamble + Custom("chain_shared_block", "CHAIN-SHARED-BLOCK:INT16*11;"),
       failure::kSharedBlockMismatch},
      {"no declaration", kPreamble + kTypes, failure::kSharedBlockMismatch},
      {"declaration text outside its section",
       kPreamble + Custom("other", "CHAIN-SHARED-BLOCK:INT16*12;"),
       failure::kSharedBlockMismatch},
      {"section without a declaration",
       kPreamble + Custom("chain_shared_block", "INT16*12"),
       failure::kSharedBlockMismatch},
      {"empty file", "", failure::kNotAModule},
      {"a script", "#!/bin/sh\n# CHAIN-SHARED-BLOCK:INT16*12;\n",
       failure::kNotAModule},
      {"another version", std::string("\0asm\2\0\0\0", 8) + kDeclared,
       failure::kNotAModule},
      {"section past the end",
       kPreamble + kDeclared.substr(0, kDeclared.size() - 1),
       failure::kNotAModule},
      {"truncated after the declaration",
       kPreamble + kDeclared + kTypes.substr(0, 3), failure::kNotAModule},
      {"name past its section", kPreamble + Section(0, "\x40name"),
       failure::kNotAModule},
      {"endless size", kPreamble + "\1\xFF\xFF\xFF\xFF\xFF\xFF",
       failure::kNotAModule},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Check(c.module, kLayout), c.failure) << c.what;
}

}  // namespace
