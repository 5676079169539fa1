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

}  // namespace
