#include "kit/kit.h"
#include "windows/window_stack.h"

namespace kit {

namespace {

constexpr int16_t kPlainForeground = 7;
constexpr int16_t kPlainBackground = 0;

}  // namespace

HandOver StartModule() {
  startup::CreateWindowStack();
  HandOver handOver{Arrival::kNotChained, {}};
  if (!platform::ReceivedSharedBlock(handOver.block)) return handOver;
  if (handOver.block[startup::kHandOverCodePlace] != startup::kHandOverCode) {
    handOver.arrival = Arrival::kWrongCode;
    return handOver;
  }
  handOver.arrival = Arrival::kHandedOver;
  startup::palette = startup::ColorSetOf(handOver.block);
  return handOver;
}

void EndModule(int16_t status) {
  platform::SetColor(kPlainForeground, kPlainBackground);
  platform::ClearScreen();
  platform::Exit(status);
}

}  // namespace kit
