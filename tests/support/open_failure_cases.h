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
#include <optional>
#include <ostream>

#include "platform/failures.h"
#include "support/module_folder.h"

// Puts back, when it goes, what the cases change beyond the folder: the
// thread's file system identity and the descriptor limit.
class OpenFailureUndo {
 public:
  OpenFailureUndo() = default;
  ~OpenFailureUndo() {
    if (fsuid_) setfsuid(*fsuid_);
    if (fileLimit_) setrlimit(RLIMIT_NOFILE, &*fileLimit_);
    if (sizeLimit_) setrlimit(RLIMIT_FSIZE, &*sizeLimit_);
  }
  OpenFailureUndo(const OpenFailureUndo&) = delete;
  OpenFailureUndo& operator=(const OpenFailureUndo&) = delete;

  void SetFsuid(uid_t uid) {
    const auto previous = static_cast<uid_t>(setfsuid(uid));
    if (!fsuid_) fsuid_ = previous;
  }
  // Lets only descriptors below `count` be opened.
  void LimitDescriptors(rlim_t count) {
    Limit(RLIMIT_NOFILE, count, fileLimit_);
  }
  // Lets no file written grow past `bytes`.
  void LimitFileSize(rlim_t bytes) { Limit(RLIMIT_FSIZE, bytes, sizeLimit_); }

 private:
  static void Limit(decltype(RLIMIT_NOFILE) resource, rlim_t most,
                    std::optional<rlimit>& before) {
    rlimit limit{};
    ASSERT_EQ(getrlimit(resource, &limit), 0);
    if (!before) before = limit;
    limit.rlim_cur = most;
    ASSERT_EQ(setrlimit(resource, &limit), 0);
  }

  std::optional<uid_t> fsuid_;
  std::optional<rlimit> fileLimit_;
  std::optional<rlimit> sizeLimit_;
};

// The sanitizers' runtime opens descriptors of its own while it checks, so
// a case that leaves none free cannot run under them.
inline bool LeavesNoDescriptorForTheSanitizers(int16_t failure) {
#if defined(__SANITIZE_ADDRESS__)
  return failure == platform::failure::kTooManyFiles;
#else
  static_cast<void>(failure);
  return false;
#endif
}

struct OpenFailureCase {
  const char* name;  // for the test's name
  const char* what;
  void (*prepare)(OpenFailureUndo& undo);
  int16_t failure;
  const char* reason;  // as the report gives it
};

inline std::ostream& operator<<(std::ostream& out, const OpenFailureCase& c) {
  return out << c.what;
}

inline const OpenFailureCase kOpenFailureCases[] = {
    {"Missing", "missing", [](OpenFailureUndo&) {},
     platform::failure::kFileNotFound,
     "MENUDOS.TBC cannot be opened: No such file or directory"},
    {"Directory", "a directory of that name",
     [](OpenFailureUndo&) { ASSERT_EQ(mkdir(ModuleFolder::kModule, 0755), 0); },
     platform::failure::kAccessDenied, "MENUDOS.TBC is a folder"},
    {"LinkIntoAMissingFolder", "a link into a missing folder",
     [](OpenFailureUndo&) {
       ASSERT_EQ(symlink("gone/MENUDOS.TBC", ModuleFolder::kModule), 0);
     },
     platform::failure::kPathNotFound,
     "MENUDOS.TBC cannot be opened: No such file or directory"},
    {"LinkToAMissingFile", "a link to a missing file in this folder",
     [](OpenFailureUndo&) {
       ASSERT_EQ(symlink("MENUDOS.OLD", ModuleFolder::kModule), 0);
     },
     platform::failure::kFileNotFound,
     "MENUDOS.TBC cannot be opened: No such file or directory"},
    {"LinkThroughAFile", "a link through a file",
     [](OpenFailureUndo&) {
       ModuleFolder::WriteFile("plain", "text", 0644);
       ASSERT_EQ(symlink("plain/MENUDOS.TBC", ModuleFolder::kModule), 0);
     },
     platform::failure::kPathNotFound,
     "MENUDOS.TBC cannot be opened: Not a directory"},
    {"CurrentFolderDeleted", "the current folder deleted",
     [](OpenFailureUndo&) {
       ASSERT_EQ(rmdir(std::filesystem::current_path().c_str()), 0);
     },
     platform::failure::kPathNotFound,
     "MENUDOS.TBC cannot be opened: No such file or directory"},
    {"Socket", "a socket of that name",
     [](OpenFailureUndo&) {
       const int s = socket(AF_UNIX, SOCK_STREAM, 0);
       sockaddr_un address{};
       address.sun_family = AF_UNIX;
       std::strcpy(address.sun_path, ModuleFolder::kModule);
       ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address),
                 0);
       close(s);
     },
     platform::failure::kDiskNotReady,
     "MENUDOS.TBC cannot be opened: No such device or address"},
    {"UnreadableFile", "an unreadable file",
     [](OpenFailureUndo& undo) {
       ASSERT_EQ(chmod(".", 0755), 0);
       ModuleFolder::WriteModule();
       ASSERT_EQ(chmod(ModuleFolder::kModule, 0), 0);
       // Opened as an ordinary user would, also when the tests run as root:
       // the program's thread, started later, inherits this identity.
       undo.SetFsuid(65534);
     },
     platform::failure::kAccessDenied,
     "MENUDOS.TBC cannot be opened: Permission denied"},
    {"NoDescriptorLeft", "no file descriptor left",
     [](OpenFailureUndo& undo) {
       ModuleFolder::WriteModule();
       const int lowestFree = open("/dev/null", O_RDONLY);
       close(lowestFree);
       undo.LimitDescriptors(static_cast<rlim_t>(lowestFree));
     },
     platform::failure::kTooManyFiles,
     "MENUDOS.TBC cannot be opened: Too many open files"},
};
