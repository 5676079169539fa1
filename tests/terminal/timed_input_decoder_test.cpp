#include "platform/terminal/timed_input_decoder.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/pc/keys.h"

namespace {

using pc::kMillisecond;
using pc::keys::Extended;
using terminal::InputEvent;
using terminal::TimedInputDecoder;

InputEvent Key(pc::KeyPress press) { return {InputEvent::Kind::kKey, press}; }
InputEvent Extend(Extended key) { return Key(pc::keys::ForExtended(key)); }

TEST(TimedInputDecoder, TakesALoneEscAsTheKeyOnlyAfterThePause) {
  TimedInputDecoder decoder;
  std::vector<InputEvent> events;
  decoder.Feed("\x1b", 100 * kMillisecond, events);
  EXPECT_EQ(decoder.FlushTime(), 150 * kMillisecond);
  decoder.FlushIfQuiet(149 * kMillisecond, events);
  EXPECT_TRUE(events.empty());
  decoder.FlushIfQuiet(150 * kMillisecond, events);
  EXPECT_EQ(events, std::vector{Key(pc::keys::Esc())});
  EXPECT_EQ(decoder.FlushTime(), pc::kForever);
}

TEST(TimedInputDecoder, CountsThePauseFromTheLastRead) {
  // Up and Down arriving in pieces 30 ms apart: each Esc that ends a read
  // is the start of the next sequence, not the Esc key.
  TimedInputDecoder decoder;
  std::vector<InputEvent> events;
  decoder.Feed("\x1b", 0, events);
  decoder.Feed("[A\x1b", 30 * kMillisecond, events);
  // The Esc that ends the read at 30 ms restarts the count: 30 + 50 = 80.
  EXPECT_EQ(decoder.FlushTime(), 80 * kMillisecond);
  decoder.FlushIfQuiet(60 * kMillisecond, events);
  decoder.Feed("[B", 60 * kMillisecond, events);
  EXPECT_EQ(events,
            (std::vector{Extend(Extended::kUp), Extend(Extended::kDown)}));
  EXPECT_EQ(decoder.FlushTime(), pc::kForever);
}

TEST(TimedInputDecoder, KeepsAnEscWhileAnswersAreDue) {
  TimedInputDecoder decoder;
  std::vector<InputEvent> events;
  decoder.ExpectAnswersUntil(1000 * kMillisecond);
  decoder.Feed("\x1b", 10 * kMillisecond, events);
  EXPECT_EQ(decoder.FlushTime(), 1000 * kMillisecond);
  decoder.FlushIfQuiet(990 * kMillisecond, events);
  EXPECT_TRUE(events.empty());
  // Once the answers are in, the pause counts from the last read again.
  decoder.ExpectAnswersUntil(0);
  EXPECT_EQ(decoder.FlushTime(), 60 * kMillisecond);
}

}  // namespace
