// The tone on the PC speaker (channel 2 of the timer chip, switched off by
// the timer tick once its ticks have passed) and the timed wait; what the
// rest of the DOS platform needs of them is the switch that silences it.
#pragma once

namespace dos {

void SpeakerOff();

}  // namespace dos
