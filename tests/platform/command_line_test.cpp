/*
 * Checks that platform::CommandLine() drops leading blanks and tabs but keeps trailing blanks and
 * the case of letters: a tab, a blank and "/M " give "/M ".
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless_pc.h"
#include "platform/platform.h"

namespace {

TEST(CommandLineTest, LeadingBlanksGoTrailingBlanksAndCaseStay) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},          {"/M", "/M"}, {"  /m", "/m"},
      {"\t /M ", "/M "}, {"   ", ""},  {"a  B ", "a  B "},
  };
  for (const auto& [given, seen] : cases) {
    headless::HeadlessPc pc({.commandLine = given});
    EXPECT_EQ(std::string(platform::CommandLine()), seen)
        << '"' << given << '"';
  }
}

}  // namespace
