// An environment variable set (or unset) for a scope, and put back as it
// was when the scope ends: its earlier value, or its absence.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace test_support {

class ScopedEnvironment {
 public:
  explicit ScopedEnvironment(std::string name) : name_(std::move(name)) {
    if (const char* value = std::getenv(name_.c_str())) earlier_ = value;
  }
  ScopedEnvironment(std::string name, const char* value)
      : ScopedEnvironment(std::move(name)) {
    Set(value);
  }
  ~ScopedEnvironment() { Set(earlier_ ? earlier_->c_str() : nullptr); }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  // Sets the variable to `value`; nullptr unsets it.
  void Set(const char* value) const {
    if (value != nullptr)
      setenv(name_.c_str(), value, 1);
    else
      unsetenv(name_.c_str());
  }

 private:
  std::string name_;
  std::optional<std::string> earlier_;
};

}  // namespace test_support
