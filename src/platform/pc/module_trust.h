// Whether a module file may run with the rights of whoever starts the
// chain: nobody but its owner, who is this user or root, can change it or
// put another file in its place.
#pragma once

#include <string>

#include "platform/pc/module_file_refusal.h"

namespace pc::module_trust {

// Refused as permission denied when the open module file `file`, named
// `name`,
// - can be written by users other than its owner,
// - belongs to another user than this program's effective user or root, or
// - lies in a folder that users other than its owner can write, without
//   the sticky bit (the folder holding `name`, and the one holding the file
//   it leads to through links).
// "Other users" leaves out the members of the owner's own group: the group
// whose number is the owner's user number (the user private group, as with
// a umask of 002). A file that has left its name meanwhile is
// refused as module_file::Vanished().
module_file::Refusal Check(int file, const std::string& name);

}  // namespace pc::module_trust
