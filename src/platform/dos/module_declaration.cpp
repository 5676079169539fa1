/*
 * Judges, from parts of a file handed over in order, whether it is a DOS program that declares the
 * expected layout. The caller alternates Space and Took until Decided, and makes no Took call
 * after that, as Took does not test for it. The header stage gathers the first bytes and then
 * takes one of two ways: a .COM signature is decided at once, while a consistent .EXE header sets
 * the image bounds and hands over to Search, which carries an undecided tail from part to part in
 * the same buffer.
 */
#include "platform/dos/module_declaration.h"

#include "platform/failures.h"

namespace dos {
namespace {

namespace failure = platform::failure;
namespace declaration = platform::module_declaration;

constexpr std::uint32_t kLargestComImage = 0xFF00;
// Conventional memory: no DOS loads a larger image.
constexpr std::uint32_t kLargestExeImage = 0xA0000;
constexpr std::string_view kExeSignature = "MZ";
constexpr std::uint32_t kPageBytes = 512;
constexpr std::uint32_t kParagraphBytes = 16;
constexpr std::uint32_t kRelocationBytes = 4;

// The fields of an .EXE header, by their offsets.
enum ExeField : std::size_t {
  kLastPageBytes = 0x02,
  kPages = 0x04,
  kRelocations = 0x06,
  kHeaderParagraphs = 0x08,
  kEntryOffset = 0x14,
  kEntrySegment = 0x16,
  kRelocationTable = 0x18,
  kFormattedHeaderBytes = 0x1C,
};

// The casts to unsigned keep a byte of 80h or more from sign-extending into the upper bits; the
// bytes 34h 12h give 1234h. The caller has checked that offset + 1 lies inside the header.
std::uint32_t WordAt(std::string_view header, std::size_t offset) {
  return static_cast<std::uint8_t>(header[offset]) |
         static_cast<std::uint32_t>(
             static_cast<std::uint8_t>(header[offset + 1]))
             << 8;
}

}  // namespace

[[gnu::always_inline]] inline int16_t ModuleScan::VerdictFor(
    std::string_view layout) const {
  return layout == layout_ ? 0 : failure::kSharedBlockMismatch;
}

std::uint32_t ModuleScan::Limit() const {
  return stage_ == Stage::kHeader ? fileSize_ : imageEnd_;
}

std::span<char> ModuleScan::Space() {
  // The min keeps the subtraction from wrapping should the first reads have gone past the image
  // end. An empty file gets an empty span while still undecided, and Took(0) then settles it.
  const std::uint32_t left =
      Decided() ? 0 : Limit() - std::min(offset_, Limit());
  return {buffer_.data() + kept_, std::min<std::size_t>(left, kPart)};
}

void ModuleScan::Took(std::size_t count) {
  const std::uint32_t at = offset_;
  offset_ += static_cast<std::uint32_t>(count);
  const bool atEnd = count == 0 || offset_ >= Limit();
  if (stage_ == Stage::kImage) {
    Search(at, buffer_.data() + kept_, count, atEnd);
    return;
  }
  // The header is read from the file's start, so the buffer holds the
  // file from offset 0.
  kept_ += count;
  if (kept_ < kHeaderBytes && !atEnd) return;
  const std::size_t read = kept_;
  ReadHeader(std::string_view(buffer_.data(), read));
  if (stage_ != Stage::kImage) return;
  // The header bytes may already hold the image's start, so they are searched too, from file
  // offset 0, before anything more is read.
  kept_ = 0;
  Search(0, buffer_.data(), read, count == 0 || offset_ >= imageEnd_);
}

void ModuleScan::ReadHeader(std::string_view header) {
  if (header.starts_with(kExeSignature))
    ReadExeHeader(header);
  else
    ReadComSignature(header);
}

void ModuleScan::ReadExeHeader(std::string_view header) {
  if (header.size() < kFormattedHeaderBytes)
    return Decide(failure::kNotAModule);
  const std::uint32_t pages = WordAt(header, kPages);
  const std::uint32_t lastPageBytes = WordAt(header, kLastPageBytes);
  const std::uint32_t headerBytes =
      WordAt(header, kHeaderParagraphs) * kParagraphBytes;
  const std::uint32_t relocations = WordAt(header, kRelocations);
  const std::uint32_t relocationTable = WordAt(header, kRelocationTable);
  if (pages == 0 || lastPageBytes >= kPageBytes)
    return Decide(failure::kNotAModule);
  // A last-page count of 0 means a full page: 3 pages with 100 bytes in the last end at 2 * 512 +
  // 100 = 1124, with 0 at 1536.
  const std::uint32_t imageEnd = lastPageBytes == 0
                                     ? pages * kPageBytes
                                     : (pages - 1) * kPageBytes + lastPageBytes;
  const bool relocationsInHeader =
      relocations == 0 ||
      (relocationTable >= kFormattedHeaderBytes &&
       relocationTable + relocations * kRelocationBytes <= headerBytes);
  // Requiring headerBytes below imageEnd also keeps imageBytes from wrapping.
  if (imageEnd > fileSize_ || headerBytes < kFormattedHeaderBytes ||
      headerBytes >= imageEnd || !relocationsInHeader)
    return Decide(failure::kNotAModule);
  const std::uint32_t imageBytes = imageEnd - headerBytes;
  const std::uint32_t entry = WordAt(header, kEntrySegment) * kParagraphBytes +
                              WordAt(header, kEntryOffset);
  if (imageBytes > kLargestExeImage || entry >= imageBytes)
    return Decide(failure::kNotAModule);
  imageStart_ = headerBytes;
  imageEnd_ = imageEnd;
  stage_ = Stage::kImage;
}

// The declaration is exactly the bytes jumped over, and code follows it.
void ModuleScan::ReadComSignature(std::string_view header) {
  if (fileSize_ > kLargestComImage || header.size() < 2 ||
      static_cast<std::uint8_t>(header[0]) != kShortJump)
    return Decide(failure::kNotAModule);
  const std::size_t over = static_cast<std::uint8_t>(header[1]);
  // The jump must land inside the file: with over = 20 the file needs at least 23 bytes.
  if (over > kLongestJump || header.size() < 2 + over || fileSize_ <= 2 + over)
    return Decide(failure::kNotAModule);
  const std::string_view jumpedOver(header.data() + 2, over);
  const declaration::Scan scan = declaration::ScanText(jumpedOver, true);
  const bool exactly =
      scan.layout && jumpedOver.starts_with(declaration::kDeclarationMarker) &&
      declaration::kDeclarationMarker.size() + scan.layout->size() + 1 == over;
  if (!exactly) return Decide(failure::kNotAModule);
  Decide(VerdictFor(*scan.layout));
}

void ModuleScan::Search(std::uint32_t at, const char* bytes, std::size_t count,
                        bool atEnd) {
  // Only the load image's bytes join those kept from before.
  const std::uint32_t end = at + static_cast<std::uint32_t>(count);
  // With the image at 512 and a first part of 1024 bytes, from is 512 and the bytes behind it move
  // down to the buffer's front. A part wholly inside the header gives from == to and adds nothing.
  const std::uint32_t from = std::clamp(imageStart_, at, end);
  const std::uint32_t to = std::clamp(imageEnd_, at, end);
  if (bytes + (from - at) != buffer_.data() + kept_)
    std::copy(bytes + (from - at), bytes + (to - at), buffer_.data() + kept_);
  const std::string_view text(buffer_.data(), kept_ + (to - from));
  const declaration::Scan scan = declaration::ScanText(text, atEnd);
  if (scan.layout) return Decide(VerdictFor(*scan.layout));
  if (atEnd) return Decide(failure::kSharedBlockMismatch);
  // What a declaration could still start in (never more than kCarried).
  kept_ = std::min(text.size() - scan.undecidedFrom, kCarried);
  if (kept_ < text.size())
    std::copy(text.end() - static_cast<std::ptrdiff_t>(kept_), text.end(),
              buffer_.begin());
}

void ModuleScan::Decide(int16_t verdict) {
  verdict_ = verdict;
  stage_ = Stage::kDecided;
}

}  // namespace dos
