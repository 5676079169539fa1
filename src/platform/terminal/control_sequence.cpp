/*
 * Splits a sequence into fixed tables, taking the final byte and the prefix off its ends before
 * one pass over the parameters between; Value then reads the tables, with a fallback for places
 * left out.
 */
#include "platform/terminal/control_sequence.h"

#include <algorithm>

namespace terminal {
namespace {

constexpr int kLargestValue = 1'000'000;  // larger numbers are clamped

}  // namespace

int ControlSequence::Value(int index, int sub, int fallback) const {
  if (index < 0 || index >= kMaxParameters || sub < 0 ||
      sub >= kMaxSubParameters || !given[index][sub])
    return fallback;
  return values[index][sub];
}

bool ParseControlSequence(std::string_view body, ControlSequence& out) {
  out = ControlSequence{};
  if (body.empty()) return false;
  out.final = body.back();
  if (out.final < 0x40 || out.final > 0x7E) return false;
  body.remove_suffix(1);
  if (!body.empty() && body.front() >= '<' && body.front() <= '?') {
    out.prefix = body.front();
    body.remove_prefix(1);
  }
  int index = 0;
  int sub = 0;
  bool any = false;
  for (const char c : body) {
    if (c >= '0' && c <= '9') {
      if (out.hasIntermediate) return false;
      if (index < ControlSequence::kMaxParameters &&
          sub < ControlSequence::kMaxSubParameters) {
        int& value = out.values[index][sub];
        // Testing before multiplying keeps the int from overflowing: 999999 and a 9 give 9999999,
        // and one more digit brings it to 1000000.
        value = value >= kLargestValue ? kLargestValue : value * 10 + (c - '0');
        out.given[index][sub] = true;
      }
      any = true;
    } else if (c == ';') {
      ++index;
      sub = 0;
      any = true;
    } else if (c == ':') {
      ++sub;
      any = true;
    } else if (c >= 0x20 && c <= 0x2F) {
      out.hasIntermediate = true;
    } else {
      return false;
    }
  }
  // A separator counts even without digits: "5;" gives 2, the second not given, while no parameter
  // text gives 0.
  out.count = any ? std::min(index + 1, ControlSequence::kMaxParameters) : 0;
  return true;
}

}  // namespace terminal
