/*
 * Keeps the command line and a single noted failure: each NoteFailure replaces the one before, so
 * only the latest number finds its reason.
 */
#include "platform/pc/dos_services.h"

#include <utility>

namespace pc {

DosServices::DosServices(std::string commandLine)
    : commandLine_(std::move(commandLine)) {}

void DosServices::NoteFailure(int16_t number, std::string reason) {
  notedFailure_ = number;
  notedReason_ = std::move(reason);
}

std::string_view DosServices::FailureReason(int16_t number) const {
  return number == notedFailure_ ? std::string_view(notedReason_)
                                 : std::string_view();
}

}  // namespace pc
