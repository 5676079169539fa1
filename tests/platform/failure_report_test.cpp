#include <gtest/gtest.h>

#include <string>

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
