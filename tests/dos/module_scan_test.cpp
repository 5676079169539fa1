#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/dos/module_declaration.h"
#include "platform/dos/open_failure.h"
#include "platform/failures.h"

namespace {

namespace failure = platform::failure;

const std::string kDeclaration = "CHAIN-SHARED-BLOCK:INT16*12;";

// Scans `contents` as DOS reads it, in parts of at most `part` bytes.
int16_t Scan(const std::string& contents,
             std::size_t part = dos::ModuleScan::kPart) {
  dos::ModuleScan scan;
  for (std::size_t at = 0; at < contents.size();) {
    const std::size_t count = std::min(part, contents.size() - at);
    std::copy_n(contents.data() + at, count, scan.Space().data());
    scan.Took(count);
    at += count;
  }
  scan.Took(0);
  return scan.Verdict();
}

TEST(ModuleScanTest, FilesAndTheirVerdicts) {
  const struct {
    const char* what;
    std::string contents;
    int16_t verdict;
  } kCases[] = {
      {"a .COM image with the declaration", "\xEB\x10" + kDeclaration, 0},
      {"no declaration", "\xEB\x10 code", failure::kSharedBlockMismatch},
      {"another layout", "CHAIN-SHARED-BLOCK:INT16*11;",
       failure::kSharedBlockMismatch},
      {"the first declaration counts",
       "CHAIN-SHARED-BLOCK:INT16*11; " + kDeclaration,
       failure::kSharedBlockMismatch},
      {"a marker without a layout is passed over",
       "CHAIN-SHARED-BLOCK: CHAIN-SHARED-BLOCK:int " + kDeclaration, 0},
      {"a layout cut off by the end of the file", "CHAIN-SHARED-BLOCK:INT16*12",
       failure::kSharedBlockMismatch},
      {"an empty file", "", failure::kNotAModule},
      {"too big for a .COM image",
       std::string(0xFF01 - kDeclaration.size(), 'x') + kDeclaration,
       failure::kNotAModule},
      {"an .EXE of any size", "MZ" + std::string(0x10000, 'x') + kDeclaration,
       0},
  };
  for (const auto& c : kCases) EXPECT_EQ(Scan(c.contents), c.verdict) << c.what;
}

// The declaration is found wherever the disk reads split it.
TEST(ModuleScanTest, DeclarationAcrossPartBoundaries) {
  for (std::size_t offset = 0; offset <= kDeclaration.size() + 2; ++offset) {
    const std::string contents =
        std::string(dos::ModuleScan::kPart - offset, 'x') + kDeclaration +
        "tail";
    EXPECT_EQ(Scan(contents), 0) << "offset " << offset;
    EXPECT_EQ(Scan(contents, 7), 0) << "offset " << offset << ", small parts";
  }
}

TEST(OpenFailureTest, DosErrorCodesAndCriticalErrors) {
  const struct {
    std::uint16_t error;
    int16_t critical;
    int16_t number;
  } kCases[] = {
      {2, dos::kNoCriticalError, failure::kFileNotFound},
      {3, dos::kNoCriticalError, failure::kPathNotFound},
      {4, dos::kNoCriticalError, failure::kTooManyFiles},
      {5, dos::kNoCriticalError, failure::kAccessDenied},
      {21, dos::kNoCriticalError, failure::kDiskNotReady},
      {31, dos::kNoCriticalError, failure::kDiskMediaError},
      {0x53, dos::kDriveNotReadyError, failure::kDiskNotReady},
      {0x53, 0x0B, failure::kDiskMediaError},  // read fault
      {0x53, dos::kNoCriticalError, failure::kDiskMediaError},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(dos::OpenFailure(c.error, c.critical), c.number)
        << "error " << c.error << ", critical error " << c.critical;
}

}  // namespace
