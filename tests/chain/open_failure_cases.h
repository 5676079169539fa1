// Things named MENUDOS.TBC (or their absence) in the current folder that an
// ordinary user can produce, with the failure each gives when it is opened.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "module_folder.h"
#include "platform/failures.h"

struct OpenFailureCase {
  const char* what;
  void (*prepare)();
  int16_t failure;
};

inline rlimit savedFileLimit{};

inline const OpenFailureCase kOpenFailureCases[] = {
    {"missing", [] {}, platform::failure::kFileNotFound},
    {"a directory of that name",
     [] { ASSERT_EQ(mkdir(ModuleFolder::kModule, 0755), 0); },
     platform::failure::kAccessDenied},
    {"a link into a missing folder",
     [] { ASSERT_EQ(symlink("gone/MENUDOS.TBC", ModuleFolder::kModule), 0); },
     platform::failure::kPathNotFound},
    {"a link to a missing file in this folder",
     [] { ASSERT_EQ(symlink("MENUDOS.OLD", ModuleFolder::kModule), 0); },
     platform::failure::kFileNotFound},
    {"a link through a file",
     [] {
       ModuleFolder::WriteFile("plain", "text", 0644);
       ASSERT_EQ(symlink("plain/MENUDOS.TBC", ModuleFolder::kModule), 0);
     },
     platform::failure::kPathNotFound},
    {"the current folder deleted",
     [] { ASSERT_EQ(rmdir(std::filesystem::current_path().c_str()), 0); },
     platform::failure::kPathNotFound},
    {"a socket of that name",
     [] {
       const int s = socket(AF_UNIX, SOCK_STREAM, 0);
       sockaddr_un address{};
       address.sun_family = AF_UNIX;
       std::strcpy(address.sun_path, ModuleFolder::kModule);
       ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address),
                 0);
       close(s);
     },
     platform::failure::kDiskNotReady},
    {"an unreadable file",
     [] {
       ASSERT_EQ(chmod(".", 0755), 0);
       ModuleFolder::WriteModule();
       ASSERT_EQ(chmod(ModuleFolder::kModule, 0), 0);
       // Opened as an ordinary user would, also when the tests run as root:
       // the program's thread, started later, inherits this identity.
       setfsuid(65534);
     },
     platform::failure::kAccessDenied},
    {"no file descriptor left",
     [] {
       ModuleFolder::WriteModule();
       ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &savedFileLimit), 0);
       const int lowestFree = open("/dev/null", O_RDONLY);
       close(lowestFree);
       rlimit limit = savedFileLimit;
       limit.rlim_cur = static_cast<rlim_t>(lowestFree);
       ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
     },
     platform::failure::kTooManyFiles},
};

// Undoes what the cases change beyond the folder.
inline void UndoOpenFailurePreparation() {
  setfsuid(0);
  if (savedFileLimit.rlim_cur != 0) setrlimit(RLIMIT_NOFILE, &savedFileLimit);
  savedFileLimit = {};
}
