/*
 * Feeds hand-built file contents through dos::ModuleScan and checks its verdict, which is 0 for an
 * accepted module and a failure number otherwise. Scan plays the disk: it asks the scan for space,
 * fills it, reports the count and repeats until the scan has decided. The tests vary the contents,
 * the expected layout, the size of the reads and the place of the declaration, and one also limits
 * how many bytes may be read. A last table checks how DOS open errors turn into failure numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "platform/dos/module_declaration.h"
#include "platform/dos/open_failure.h"
#include "platform/failures.h"
#include "support/dos_module_bytes.h"

namespace {

namespace failure = platform::failure;
using test_support::Exe;
using test_support::kComEnd;
using test_support::RandomBytes;

// Written out rather than built from platform::kSharedBlockLayout, so a changed layout there fails
// the tests that expect 0 for this text.
const std::string kDeclaration = "CHAIN-SHARED-BLOCK:INT16*12;";
constexpr auto kSignatureBytes =
    dos::ComSignature(platform::module_declaration::DeclarationOf("INT16*12"));
const std::string kSignature(kSignatureBytes.begin(), kSignatureBytes.end());

// The verdict is the scan's own, or -1 when it never decided; bytesRead counts what was handed to
// it up to then.
struct Outcome {
  int16_t verdict;
  std::size_t bytesRead;
};

// Scans `contents` for a module of `layout` as DOS reads it: parts as
// large as the scan asks for, at most `part` bytes each.
Outcome Scan(const std::string& contents,
             std::size_t part = dos::ModuleScan::kPart,
             std::string_view layout = platform::kSharedBlockLayout) {
  // The scan learns the file size before any content, so it can judge size limits without reading
  // to the end.
  dos::ModuleScan scan(static_cast<std::uint32_t>(contents.size()), layout);
  std::size_t at = 0;
  for (std::size_t reads = 0; !scan.Decided(); ++reads) {
    // One-byte reads of a 3-byte file take three reads, plus an empty one to show the end. A scan
    // still undecided after five is stopped here, so a fault fails the test instead of hanging it.
    if (reads > contents.size() + 1) return {-1, at};  // never decides
    const std::span<char> space = scan.Space();
    // At the end of the file the count is 0, and Took(0) is how the scan learns that nothing more
    // will come.
    const std::size_t count =
        std::min({part, space.size(), contents.size() - at});
    std::copy_n(contents.data() + at, count, space.data());
    scan.Took(count);
    at += count;
  }
  return {scan.verdict(), at};
}

TEST(ModuleScanTest, ComFilesAndTheirVerdicts) {
  // EB is a short jump whose second byte is the distance. The declaration has 28 bytes, so 1C
  // lands just behind it, 1E (30) skips two bytes more, 10 (16) lands inside it and FE (-2) goes
  // back to the jump itself. Only an exact jump makes the file a module, and a wrong layout behind
  // such a jump is a mismatch. The literal is split after \x1C because the C of CHAIN would
  // otherwise be read as another hex digit.
  const struct {
    const char* what;
    std::string contents;
    int16_t verdict;
  } kCases[] = {
      {"the signature, then code", kSignature + kComEnd, 0},
      {"a jump over another layout",
       "\xEB\x1C"
       "CHAIN-SHARED-BLOCK:INT16*11;" +
           kComEnd,
       failure::kSharedBlockMismatch},
      {"a text file with the declaration",
       "This file says CHAIN-SHARED-BLOCK:INT16*12;\r\n", failure::kNotAModule},
      {"the declaration without the jump", kDeclaration + kComEnd,
       failure::kNotAModule},
      {"random bytes and the declaration", RandomBytes(200) + kDeclaration,
       failure::kNotAModule},
      {"a jump past more than the declaration",
       "\xEB\x1E" + kDeclaration + "xx" + kComEnd, failure::kNotAModule},
      {"a jump into the declaration", "\xEB\x10" + kDeclaration + kComEnd,
       failure::kNotAModule},
      {"a jump backwards", "\xEB\xFE" + kDeclaration + kComEnd,
       failure::kNotAModule},
      {"the signature and no code", kSignature, failure::kNotAModule},
      {"too big for a .COM image",
       kSignature + kComEnd + std::string(0xFF00, 'x'), failure::kNotAModule},
      {"an empty file", "", failure::kNotAModule},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(Scan(c.contents).verdict, c.verdict) << c.what;
}

// A block of a module's own: the layout the scan is given, letter for
// letter, in a .COM signature or an .EXE's load image.
TEST(ModuleScanTest, TheLayoutGivenCounts) {
  constexpr auto kOwn = dos::ComSignature(
      platform::module_declaration::DeclarationOf("INT16,INT16*2"));
  const std::string own(kOwn.begin(), kOwn.end());
  const std::string ownExe =
      Exe(kComEnd + "CHAIN-SHARED-BLOCK:INT16,INT16*2;" + kComEnd);
  // "INT16,INT16*2" and "INT16*3" both name three INT16 values, yet they must not match: the text
  // is compared, not the size.
  const struct {
    std::string contents;
    std::string_view layout;
    int16_t verdict;
  } kCases[] = {
      {own + kComEnd, "INT16,INT16*2", 0},
      {own + kComEnd, "INT16*3", failure::kSharedBlockMismatch},
      {own + kComEnd, platform::kSharedBlockLayout,
       failure::kSharedBlockMismatch},
      {kSignature + kComEnd, "INT16,INT16*2", failure::kSharedBlockMismatch},
      {ownExe, "INT16,INT16*2", 0},
      {ownExe, "INT16*3", failure::kSharedBlockMismatch},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(Scan(c.contents, dos::ModuleScan::kPart, c.layout).verdict,
              c.verdict)
        << c.layout << " in " << c.contents.substr(0, 40);
}

TEST(ModuleScanTest, ExeFilesAndTheirVerdicts) {
  const std::string image = kComEnd + kDeclaration + kComEnd;
  // Each pair in the last argument of Exe sets a header field, given as offset and value. The
  // plain header is 32 bytes, or 2 paragraphs at 0x08. Setting 4 there makes it 64, which swallows
  // the 28-byte declaration and four x's. Two relocations of 4 bytes at 0x1C end at 36, past the
  // header. A broken header means the file is not a module, while a sound one without the right
  // declaration in its load image is a mismatch.
  const struct {
    const char* what;
    std::string contents;
    int16_t verdict;
  } kCases[] = {
      {"the declaration in the load image", Exe(image), 0},
      {"a full last page",
       Exe(image + std::string(512 - 32 - image.size(), 'x')), 0},
      {"a relocation table in the header", Exe(image, "", {{0x06, 1}}), 0},
      {"another layout", Exe(kComEnd + "CHAIN-SHARED-BLOCK:INT16*11;"),
       failure::kSharedBlockMismatch},
      {"the declaration past the load image", Exe(kComEnd, kDeclaration),
       failure::kSharedBlockMismatch},
      {"the declaration in the header",
       Exe(kDeclaration + "xxxx" + kComEnd, "", {{0x08, 4}}),
       failure::kSharedBlockMismatch},
      {"MZ and the declaration", "MZ" + kDeclaration, failure::kNotAModule},
      {"MZ, random bytes and the declaration",
       "MZ" + RandomBytes(300) + kDeclaration, failure::kNotAModule},
      {"a header cut short", "MZ\x20\x00\x01\x00", failure::kNotAModule},
      {"a load image past the end of the file", Exe(image, "", {{0x04, 2}}),
       failure::kNotAModule},
      {"no pages", Exe(image, "", {{0x04, 0}}), failure::kNotAModule},
      {"a last page of more than 512 bytes", Exe(image, "", {{0x02, 512}}),
       failure::kNotAModule},
      {"a header shorter than its fields", Exe(image, "", {{0x08, 1}}),
       failure::kNotAModule},
      {"a header that covers the load image", Exe(image, "", {{0x08, 5}}),
       failure::kNotAModule},
      {"relocations past the header", Exe(image, "", {{0x06, 2}, {0x18, 0x1C}}),
       failure::kNotAModule},
      {"a relocation table inside the formatted fields",
       Exe(image, "", {{0x06, 1}, {0x18, 0x10}}), failure::kNotAModule},
      {"an entry point past the load image",
       Exe(image, "", {{0x14, static_cast<int>(image.size())}}),
       failure::kNotAModule},
      {"a load image larger than conventional memory",
       Exe(kDeclaration + std::string(0xA0000, 'x')), failure::kNotAModule},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(Scan(c.contents).verdict, c.verdict) << c.what;
}

// The scan reads no further than the verdict needs: the header of what is
// not a program, an .EXE's load image up to its declaration.
TEST(ModuleScanTest, ReadsNoFurtherThanItNeeds) {
  const std::size_t kPart = dos::ModuleScan::kPart;
  const std::string kLarge(10 << 20, 'x');
  // The 10 MB filler makes needless reading show up in bytesRead. Only the last row may go beyond
  // one part: its whole load image has to be searched, 32 header bytes plus 0x90000, but not the
  // filler behind it.
  const struct {
    const char* what;
    std::string contents;
    int16_t verdict;
    std::size_t mostRead;
  } kCases[] = {
      {"a large file that is not a program", kLarge + kDeclaration,
       failure::kNotAModule, kPart},
      {"a large .COM image", kSignature + kComEnd + kLarge,
       failure::kNotAModule, kPart},
      {"a large .EXE with the declaration at its start",
       Exe(kDeclaration + std::string(0x90000, 'x')), 0, kPart},
      {"a small load image in a large .EXE",
       Exe(kComEnd, kLarge + kDeclaration), failure::kSharedBlockMismatch,
       kPart},
      {"a load image without a declaration",
       Exe(std::string(0x90000, 'x'), kLarge + kDeclaration),
       failure::kSharedBlockMismatch, 32 + 0x90000},
  };
  for (const auto& c : kCases) {
    const Outcome outcome = Scan(c.contents);
    EXPECT_EQ(outcome.verdict, c.verdict) << c.what;
    EXPECT_LE(outcome.bytesRead, c.mostRead) << c.what;
  }
}

// The declaration is found wherever the disk reads split it.
TEST(ModuleScanTest, DeclarationAcrossPartBoundaries) {
  // Offset 0 starts the declaration kPart bytes into the load image, offset 28 ends it exactly
  // there, and offset 30 ends it two bytes earlier. With reads of at most 7 bytes the 28-byte text
  // is spread over four or more of them, so a partial match has to survive from one Took to the
  // next.
  for (std::size_t offset = 0; offset <= kDeclaration.size() + 2; ++offset) {
    const std::string contents =
        Exe(std::string(dos::ModuleScan::kPart - offset, 'x') + kDeclaration +
            kComEnd);
    EXPECT_EQ(Scan(contents).verdict, 0) << "offset " << offset;
    EXPECT_EQ(Scan(contents, 7).verdict, 0)
        << "offset " << offset << ", small parts";
  }
  EXPECT_EQ(Scan(kSignature + kComEnd, 1).verdict, 0) << "a .COM in bytes";
}

TEST(OpenFailureTest, DosErrorCodesAndCriticalErrors) {
  // Error 0x53 says only that a critical error made the call fail, so the second column decides:
  // drive not ready keeps its own number, and a read fault or no recorded error counts as a media
  // error. The other codes are mapped with no critical error present.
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
