// A fresh temporary folder as the current directory, with helpers that
// put real module files (and things that are not) into it.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_folder.h"

class ModuleFolder : public ::testing::Test {
 public:
  static constexpr const char* kModule = "MENUDOS.TBC";

  static void WriteFile(const std::string& name, const std::string& contents,
                        mode_t mode) {
    std::ofstream(name, std::ios::binary) << contents;
    ASSERT_EQ(chmod(name.c_str(), mode), 0);
  }

  // A shell script declaring `layout` as its shared block.
  static std::string Script(const std::string& layout,
                            const std::string& body = "") {
    return "#!/bin/sh\n# CHAIN-SHARED-BLOCK:" + layout + ";\n" + body;
  }

  static void WriteModule() { WriteFile(kModule, Script("INT16*12"), 0755); }

  // How many descriptors this process has open.
  static int OpenDescriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/fd"))
      ++count;
    return count;
  }

 protected:
  test_support::TempCurrentFolder current_{"chain"};
  // The current directory during the test.
  const std::string folder_ = current_.path().string();
};
