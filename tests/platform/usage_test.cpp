/*
 * Checks which command lines ask for the usage or version text instead of a run: the switch has to
 * be the whole line, apart from blanks around it.
 */
#include "platform/usage.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

using platform::usage::Request;
using platform::usage::RequestOf;

TEST(UsageTest, OnlyASwitchAloneAsksForTheUsageOrTheVersion) {
  // "--versions" begins with a valid switch and "/M /?" ends with one, yet both run the program.
  const std::pair<std::string_view, Request> cases[] = {
      {"--help", Request::kUsage},
      {"-h", Request::kUsage},
      {"/?", Request::kUsage},
      {" \t/? ", Request::kUsage},
      {"--version", Request::kVersion},
      {"", Request::kRun},
      {"/M", Request::kRun},
      {"/?/M", Request::kRun},
      {"/M /?", Request::kRun},
      {"--help /M", Request::kRun},
      {"-H", Request::kRun},
      {"--HELP", Request::kRun},
      {"-help", Request::kRun},
      {"--versions", Request::kRun},
  };
  for (const auto& [commandLine, request] : cases)
    EXPECT_EQ(RequestOf(commandLine), request) << '"' << commandLine << '"';
}

}  // namespace
