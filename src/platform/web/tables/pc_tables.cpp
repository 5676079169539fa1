// Build tool: the PC's tables as a JavaScript module for the page, so that
// the page uses the same ones as the emulated PC:
// - `faces`: the 256 code page 437 glyphs of pixel-outline TrueType fonts
//   (each glyph drawn as squares on a pixel grid), rasterised; each face
//   is `faces.NAME = {width, height, rows}`, where `rows` (a Uint16Array)
//   holds `height` numbers per glyph, the leftmost pixel in the highest
//   bit; in the module they are base64 text of the rows as 16-bit little
//   endian numbers, which takes a fifth less than decimal numbers;
// - `unicode`: the Unicode code point of each code page 437 code, and
//   `fromText`, the code that text of a code point gives, by the rule of
//   pc::cp437::FromTypedText (no control codes from text);
// - `colors`: the 16 text-mode colours as 0xRRGGBB;
// - `monochromeLooks`: how a monochrome display shows each attribute, as
//   the bits of `monochromeBits`;
// - the keyboard's scan codes and flags (keyboard_tables.h).
//
//   web_pc_tables OUT.js NAME=FONT.ttf:WIDTHxHEIGHT...
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/pc/colors.h"
#include "platform/pc/cp437.h"
#include "platform/pc/monochrome_look.h"
#include "platform/web/tables/keyboard_tables.h"
#include "platform/web/tables/true_type.h"

namespace {

struct FaceRequest {
  std::string name;
  std::string path;
  int width = 0;
  int height = 0;
};

std::optional<FaceRequest> ParseRequest(const std::string& argument) {
  const std::size_t equals = argument.find('=');
  const std::size_t colon = argument.rfind(':');
  const std::size_t times = argument.rfind('x');
  if (equals == std::string::npos || colon == std::string::npos ||
      times == std::string::npos || colon < equals || times < colon)
    return std::nullopt;
  FaceRequest request;
  request.name = argument.substr(0, equals);
  request.path = argument.substr(equals + 1, colon - equals - 1);
  request.width = std::stoi(argument.substr(colon + 1, times - colon - 1));
  request.height = std::stoi(argument.substr(times + 1));
  return request;
}

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Base64(const std::string& bytes) {
  constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const auto at = [&bytes](std::size_t k) -> std::uint32_t {
      return k < bytes.size() ? static_cast<std::uint8_t>(bytes[k]) : 0;
    };
    const std::uint32_t group = at(i) << 16 | at(i + 1) << 8 | at(i + 2);
    const std::size_t digits = bytes.size() - i >= 3 ? 4 : bytes.size() - i + 1;
    for (std::size_t d = 0; d < 4; ++d)
      text += d < digits ? kDigits[group >> (18 - 6 * d) & 0x3F] : '=';
  }
  return text;
}

// The face as JavaScript, or an error message starting with "error:".
std::string FaceModule(const FaceRequest& request, const std::string& data) {
  const std::optional<web_font::TrueType> font =
      web_font::TrueType::Parse(data);
  if (!font) return "error: " + request.path + " is not a TrueType font";
  std::string bytes;
  for (int code = 0; code < 256; ++code) {
    const char32_t codePoint =
        pc::cp437::ToUnicode(static_cast<std::uint8_t>(code));
    const std::optional<std::vector<std::uint32_t>> glyph =
        font->Rasterise(codePoint, request.width, request.height);
    if (!glyph)
      return "error: " + request.path + " has no glyph for U+" +
             std::to_string(static_cast<unsigned>(codePoint));
    for (const std::uint32_t row : *glyph) {
      bytes += static_cast<char>(row & 0xFF);
      bytes += static_cast<char>(row >> 8 & 0xFF);
    }
  }
  return "  " + request.name +
         ": {\n    width: " + std::to_string(request.width) +
         ",\n    height: " + std::to_string(request.height) +
         ",\n    rows: rowsOf('" + Base64(bytes) + "'),\n  },\n";
}

// Each attribute's monochrome look as bits: 1 shown, 2 bright,
// 4 underlined, 8 reverse, 16 blinking.
std::string MonochromeModule() {
  std::string out =
      "\nexport const monochromeBits = "
      "{ shown: 1, bright: 2, underline: 4, reverse: 8, blink: 16 };\n"
      "export const monochromeLooks = [";
  for (int attribute = 0; attribute < 256; ++attribute) {
    const auto byte = static_cast<std::uint8_t>(attribute);
    const pc::MonochromeLook look = pc::MonochromeLookOf(byte);
    const int bits = (pc::MonochromeInvisible(byte) ? 0 : 1) |
                     (look.bright ? 2 : 0) | (look.underline ? 4 : 0) |
                     (look.reverse ? 8 : 0) | (look.blink ? 16 : 0);
    if (attribute % 16 == 0) out += "\n  ";
    out += std::to_string(bits) + ",";
  }
  return out + "\n];\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUT.js NAME=FONT.ttf:WIDTHxHEIGHT...\n",
                 argv[0]);
    return 2;
  }
  std::string module =
      "// Generated at build time by web_pc_tables: the code page 437 glyphs\n"
      "// of the PC fonts, the Unicode text of each code, the code of typed\n"
      "// text, the colours, the monochrome looks and the keyboard's tables.\n"
      "function rowsOf(base64) {\n"
      "  const bytes = atob(base64);\n"
      "  const rows = new Uint16Array(bytes.length / 2);\n"
      "  for (let i = 0; i < rows.length; i++)\n"
      "    rows[i] = bytes.charCodeAt(2 * i) | bytes.charCodeAt(2 * i + 1) << "
      "8;\n"
      "  return rows;\n"
      "}\n\n"
      "export const faces = {\n";
  for (int i = 2; i < argc; ++i) {
    const std::optional<FaceRequest> request = ParseRequest(argv[i]);
    if (!request) {
      std::fprintf(stderr, "%s: bad face %s\n", argv[0], argv[i]);
      return 2;
    }
    const std::optional<std::string> data = ReadFile(request->path);
    if (!data) {
      std::fprintf(stderr, "%s: cannot read %s\n", argv[0],
                   request->path.c_str());
      return 1;
    }
    const std::string face = FaceModule(*request, *data);
    if (face.starts_with("error:")) {
      std::fprintf(stderr, "%s: %s\n", argv[0], face.c_str());
      return 1;
    }
    module += face;
  }
  module += "};\n\nexport const unicode = [";
  for (int code = 0; code < 256; ++code) {
    if (code % 8 == 0) module += "\n  ";
    module += std::to_string(static_cast<unsigned>(
                  pc::cp437::ToUnicode(static_cast<std::uint8_t>(code)))) +
              ",";
  }
  module +=
      "\n];\n\n"
      "// [code point, code]: the glyphs of the control positions give none.\n"
      "export const fromText = new Map([";
  int pairs = 0;
  for (int code = 0; code < 256; ++code) {
    const char32_t codePoint =
        pc::cp437::ToUnicode(static_cast<std::uint8_t>(code));
    const std::uint8_t typed = pc::cp437::FromTypedText(codePoint);
    if (typed != code) continue;
    if (pairs++ % 8 == 0) module += "\n  ";
    module += "[" + std::to_string(static_cast<unsigned>(codePoint)) + ", " +
              std::to_string(code) + "],";
  }
  module += "\n]);\n\nexport const colors = [";
  for (const pc::Rgb& color : pc::kTextColors)
    module += "\n  " +
              std::to_string(color.red << 16 | color.green << 8 | color.blue) +
              ",";
  module += "\n];\n";
  module += MonochromeModule() + web_tables::KeyboardModule();
  std::ofstream out(argv[1], std::ios::binary);
  out << module;
  return out ? 0 : 1;
}
