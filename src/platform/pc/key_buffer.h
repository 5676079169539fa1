// The BIOS keyboard buffer: a ring of a fixed number of key codes, as the
// BIOS keeps at 40:1Eh. A paste tries a key per byte against it, so it
// knows its fill at once.
#pragma once

#include <array>
#include <cstddef>

#include "platform/platform.h"

namespace pc {

template <std::size_t kSize>
class KeyBuffer {
 public:
  bool empty() const { return count_ == 0; }
  bool full() const { return count_ == kSize; }
  std::size_t size() const { return count_; }

  // Both only where there is room, or a key.
  void push_back(const platform::KeyCode& code) {
    codes_[(start_ + count_) % kSize] = code;
    ++count_;
  }
  platform::KeyCode pop_front() {
    const platform::KeyCode code = codes_[start_];
    start_ = (start_ + 1) % kSize;
    --count_;
    return code;
  }

 private:
  std::array<platform::KeyCode, kSize> codes_{};
  std::size_t start_ = 0;
  std::size_t count_ = 0;
};

}  // namespace pc
