// The PC speaker on channel 2 of the timer chip, switched off by the timer
// tick once a tone's ticks have passed.
#pragma once

namespace dos {

void SpeakerOff();

}  // namespace dos
