/*
 * Starts and ends a module. StartModule builds on StartModuleWith and adds the hand-over code
 * check; the palette changes only once that check has passed.
 */
#include "kit/kit.h"
#include "windows/window_stack.h"

namespace kit {

namespace {

constexpr int16_t kPlainForeground = 7;
constexpr int16_t kPlainBackground = 0;

}  // namespace

Arrival StartModuleWith(std::span<int16_t> block) {
  startup::CreateWindowStack();
  const std::size_t received = platform::ReceivedBlock(block);
  // Tested before the size comparison, so that receiving nothing counts as not chained rather than
  // as another block.
  if (received == 0) return Arrival::kNotChained;
  return received == block.size() ? Arrival::kHandedOver : Arrival::kOtherBlock;
}

HandOver StartModule() {
  HandOver handOver{Arrival::kNotChained, {}};
  // The block is passed as a span, so the values arrive directly in handOver.
  handOver.arrival = StartModuleWith(handOver.block);
  if (handOver.arrival != Arrival::kHandedOver) return handOver;
  if (handOver.block[startup::kHandOverCodePlace] != startup::kHandOverCode) {
    handOver.arrival = Arrival::kWrongCode;
    return handOver;
  }
  handOver.arrival = Arrival::kHandedOver;
  startup::palette = startup::ColorSetOf(handOver.block);
  return handOver;
}

void EndModule(int16_t status) {
  // The colours are set first so that the clear leaves light grey on black.
  platform::SetColor(kPlainForeground, kPlainBackground);
  platform::ClearScreen();
  platform::Exit(status);
}

}  // namespace kit
