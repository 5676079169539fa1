/*
 * Checks the text side of failure reports: 16-bit numbers written in decimal, numbers read off the
 * front of a text within limits, and the report line put together from a failure number, a program
 * name and a reason. Name and reason come from outside, so the report tests fix the separators
 * around them, the cut at the greatest length and the escaping of their bytes.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/failures.h"
#include "platform/number_text.h"

namespace {

TEST(NumberTextTest, WritesEvery16BitValue) {
  // The magnitude of -32768 does not fit int16_t, so code that negates first and then writes
  // digits needs a wider type to pass this row.
  const std::pair<int16_t, const char*> cases[] = {
      {0, "0"},   {7, "7"},         {19795, "19795"},
      {-1, "-1"}, {32767, "32767"}, {-32768, "-32768"}};
  for (const auto& [value, text] : cases)
    EXPECT_EQ(std::string(platform::NumberText(value).View()), text);
}

TEST(TakeNumberTest, ReadsANumberInRangeAndMovesPastIt) {
  struct Case {
    const char* text;
    int low, high;
    std::optional<int16_t> value;
    const char* rest;  // what is left of the text
  };
  // On success the view loses just the characters read: "007x" gives 7 and leaves "x". On refusal
  // it stays whole, so rest repeats text. "8" is refused against a limit of 7, and the twenty
  // nines must not wrap round into the range.
  const Case cases[] = {
      {"-32768,1", -32768, 32767, -32768, ",1"},
      {"32767", -32768, 32767, 32767, ""},
      {"007x", 0, 7, 7, "x"},
      {"-0", 0, 7, 0, ""},
      {"8", 0, 7, std::nullopt, "8"},
      {"32768", -32768, 32767, std::nullopt, "32768"},
      {"99999999999999999999", -32768, 32767, std::nullopt,
       "99999999999999999999"},
      {"-", -32768, 32767, std::nullopt, "-"},
      {"+1", -32768, 32767, std::nullopt, "+1"},
      {"", 0, 7, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    // Each case needs its own view, because TakeNumber shortens the one it is given.
    std::string_view text = c.text;
    EXPECT_EQ(platform::TakeNumber(text, c.low, c.high), c.value) << c.text;
    EXPECT_EQ(text, c.rest) << c.text;
  }
}

TEST(FailureReportTest, NamesTheNumberAndItsMessage) {
  EXPECT_EQ(std::string(platform::failure::Report(53).View()),
            "Failure 53: File not found");
  EXPECT_EQ(std::string(platform::failure::Report(-5).View()),
            "Failure -5: Unknown failure");
}

TEST(FailureReportTest, NamesTheProgramAndTheReasonWhenGiven) {
  using platform::failure::Report;
  EXPECT_EQ(
      std::string(Report(75, "startup", "MENUDOS.TBC is a folder").View()),
      "startup: Failure 75: Path/File access error "
      "(MENUDOS.TBC is a folder)");
  EXPECT_EQ(std::string(Report(53, "startup").View()),
            "startup: Failure 53: File not found");
  // An empty name drops the leading "name: " as well, so a reason can be given without a name.
  EXPECT_EQ(std::string(Report(53, "", "MENUDOS.TBC").View()),
            "Failure 53: File not found (MENUDOS.TBC)");
  const std::string longReason(400, 'x');
  EXPECT_EQ(Report(53, "startup", longReason).View().size(),
            Report::kMostReported)
      << "cut, not overrun";
}

// Names and reasons from outside the program cannot send the terminal a
// sequence: their control characters are shown escaped.
TEST(FailureReportTest, ShowsControlCharactersEscaped) {
  using platform::failure::Report;
  // Valid UTF-8 from U+00A0 up passes unchanged. C2 9B is well formed but decodes to U+009B, a
  // control character, so both its bytes are escaped. Cut, overlong and surrogate sequences and
  // lone high bytes are escaped byte by byte. The literals are split after \x9b because the hex
  // escape would otherwise take in the digits 31.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"#!/x\x1b]2;TITLE\a\x1b[31mRED", "#!/x\\x1B]2;TITLE\\x07\\x1B[31mRED"},
      {"/bin/sh\r", "/bin/sh\\x0D"},
      {"a\tb\nc", "a\\x09b\\x0Ac"},
      {std::string_view("nul\0", 4), "nul\\x00"},
      {"del\x7f", "del\\x7F"},
      {"raw C1 \x9b"
       "31m",
       "raw C1 \\x9B31m"},
      {"UTF-8 C1 \xc2\x9b"
       "31m",
       "UTF-8 C1 \\xC2\\x9B31m"},
      {"UTF-8 letters: Gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xc2\xa0 "
       "\xf0\x9f\x98\x80",
       "UTF-8 letters: Gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xc2\xa0 "
       "\xf0\x9f\x98\x80"},
      {"cut \xe2\x82", "cut \\xE2\\x82"},
      {"Latin-1 \xe9t\xe9", "Latin-1 \\xE9t\\xE9"},
      {"overlong \xc0\xaf", "overlong \\xC0\\xAF"},
      {"overlong C1 \xe0\x82\x9b", "overlong C1 \\xE0\\x82\\x9B"},
      {"surrogate \xed\xa0\x80", "surrogate \\xED\\xA0\\x80"},
  };
  for (const auto& [text, shown] : cases) {
    // The same text is tried as reason and as program name, since both places must escape it
    // alike.
    EXPECT_EQ(std::string(Report(72, "", text).View()),
              "Failure 72: Disk media error (" + std::string(shown) + ")")
        << text;
    EXPECT_EQ(std::string(Report(72, text).View()),
              std::string(shown) + ": Failure 72: Disk media error")
        << "the program's name";
  }
}

}  // namespace
