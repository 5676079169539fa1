// A fresh folder under the temporary directory, removed with all it holds
// when it goes; and one that is the current directory while it lives.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace test_support {

class TempFolder {
 public:
  // `prefix` starts the folder's name. A test cannot go on without its
  // folder, so failing to make one ends the program with the reason.
  explicit TempFolder(const std::string& prefix) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX"))
            .string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror(("cannot make a temporary folder " + pattern).c_str());
      std::abort();
    }
    path_ = pattern;
  }
  ~TempFolder() {
    if (keep_) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Leaves the folder in place, for looking at after the test.
  void Keep() { keep_ = true; }

 private:
  std::filesystem::path path_;
  bool keep_ = false;
};

class TempCurrentFolder {
 public:
  explicit TempCurrentFolder(const std::string& prefix)
      : original_(std::filesystem::current_path()), folder_(prefix) {
    std::filesystem::current_path(folder_.path());
  }
  // Back to the earlier current directory before the folder is removed.
  ~TempCurrentFolder() { std::filesystem::current_path(original_); }
  TempCurrentFolder(const TempCurrentFolder&) = delete;
  TempCurrentFolder& operator=(const TempCurrentFolder&) = delete;

  const std::filesystem::path& path() const { return folder_.path(); }

 private:
  std::filesystem::path original_;
  TempFolder folder_;
};

}  // namespace test_support
