/*
 * Puts a failure report together in a buffer inside the Report object itself. The constructor
 * appends the parts in reading order, leaving out the name or the reason together with its
 * punctuation when it is empty. Plain and escaped text both end in Put, so the length limit is
 * kept in that one place.
 */
#include "platform/failures.h"

#include "platform/number_text.h"
#include "platform/shown_text.h"

namespace platform::failure {

std::string_view Message(int16_t number) {
  switch (number) {
    case kOutOfMemory: return "Out of memory";
    case kFileNotFound: return "File not found";
    case kTooManyFiles: return "Too many files";
    case kPermissionDenied: return "Permission denied";
    case kDiskNotReady: return "Disk not ready";
    case kDiskMediaError: return "Disk media error";
    case kAccessDenied: return "Path/File access error";
    case kPathNotFound: return "Path not found";
    case kNotAModule: return "Not a valid module";
    case kSharedBlockMismatch: return "Shared block does not match";
    case kModuleNotStarted: return "Module could not be started";
    case kTooManyWindows: return "Too many windows open";
    case kSaveBufferFull: return "Window save buffer full";
    default: return "Unknown failure";
  }
}

Report::Report(int16_t number, std::string_view program,
               std::string_view reason) {
  if (!program.empty()) {
    AppendShown(program);
    Append(": ");
  }
  Append("Failure ");
  Append(NumberText(number).View());
  Append(": ");
  Append(Message(number));
  if (!reason.empty()) {
    Append(" (");
    AppendShown(reason);
    Append(")");
  }
}

void Report::Append(std::string_view part) {
  for (const char c : part) Put(c);
}

void Report::AppendShown(std::string_view part) {
  ForEachShown(part, [this](char c) { Put(c); });
}

void Report::Put(char c) {
  // Characters beyond the buffer are dropped one by one, so length_ stops at 320 and View stays
  // within text_, even when an escape is cut in the middle.
  if (length_ < text_.size()) text_[length_++] = c;
}

}  // namespace platform::failure
