#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/failures.h"
#include "platform/number_text.h"

namespace {

TEST(NumberTextTest, WritesEvery16BitValue) {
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
  EXPECT_EQ(std::string(Report(53, "", "MENUDOS.TBC").View()),
            "Failure 53: File not found (MENUDOS.TBC)");
  const std::string longReason(400, 'x');
  EXPECT_EQ(Report(53, "startup", longReason).View().size(),
            Report::kMostReported)
      << "cut, not overrun";
}

}  // namespace
