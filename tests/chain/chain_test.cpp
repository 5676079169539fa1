/*
 * Runs Chain against module files made in a folder of the test's own and checks how each run ends:
 * an exit, a failure with number and reason, or a replacement holding the module's content, the
 * shared block and the screen. RunChain does one such run in a headless machine. Cases that change
 * the file during the read or make system calls fail run in a child process and send their outcome
 * back as text through Described. Others call the declaration scanner, the errno mappings and the
 * file and folder checks directly.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <tuple>

#include "platform/failures.h"
#include "platform/headless/headless_pc.h"
#include "platform/module_declaration.h"
#include "platform/pc/module_file.h"
#include "platform/pc/module_file_check.h"
#include "platform/pc/module_file_copy.h"
#include "platform/pc/module_trust.h"
#include "platform/platform.h"
#include "support/module_failure_cases.h"
#include "support/module_folder.h"
#include "support/open_failure_cases.h"
#include "support/syscall_faults.h"

namespace {

using Kind = headless::Outcome::Kind;
namespace failure = platform::failure;

const platform::SharedBlock kShared{19795, 1, 1, 15, 7, 8, 12, 4, 4, 0, 14, 31};

// Runs Chain("MENUDOS.TBC") with trapping as given; a returned number ends
// the body with Exit(number + 1000) so that it can be told from a failure.
headless::Outcome RunChain(bool trapping) {
  headless::HeadlessPc pc;
  pc.Start([trapping] {
    platform::TrapFailures(trapping);
    // Chain comes back only with the number of a trapped failure to open; a replacement or a later
    // failure ends the run inside it. A trapped 53 thus ends as exit code 1053.
    const int16_t number = platform::Chain("MENUDOS.TBC", kShared);
    platform::Exit(static_cast<int16_t>(number + 1000));
  });
  return pc.RunUntilIdle();
}

class ChainTest : public ModuleFolder {};

// Each way the module fails to open, trapped and not.
class ChainOpenFailureTest
    : public ModuleFolder,
      public ::testing::WithParamInterface<std::tuple<OpenFailureCase, bool>> {
 protected:
  OpenFailureUndo undo_;  // goes before the folder does
};

TEST_P(ChainOpenFailureTest, IsReturnedWhenTrappedAndEndsTheRunWhenNot) {
  const auto& [c, trapping] = GetParam();
  if (LeavesNoDescriptorForTheSanitizers(c.failure))
    GTEST_SKIP() << "the sanitizers need free descriptors";
  c.prepare(undo_);
  const headless::Outcome outcome = RunChain(trapping);
  if (trapping) {
    EXPECT_EQ(outcome.kind, Kind::kExited);
    EXPECT_EQ(outcome.code, c.failure + 1000);
  } else {
    EXPECT_EQ(outcome.kind, Kind::kFailed);
    EXPECT_EQ(outcome.code, c.failure);
    EXPECT_EQ(outcome.reason, c.reason);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChainOpenFailureTest,
    ::testing::Combine(::testing::ValuesIn(kOpenFailureCases),
                       ::testing::Bool()),
    [](const auto& test) {
      // Test names may hold only letters, digits and underscores and must be unique, so each case
      // name gets the trapping setting as a suffix.
      return std::string(std::get<0>(test.param).name) +
             (std::get<1>(test.param) ? "Trapped" : "NotTrapped");
    });

TEST_F(ChainTest, FailuresAfterOpeningEndTheRunThoughTrapped) {
  // Counted before the loop, so a descriptor left open by a refused file shows as a higher number.
  const int descriptors = OpenDescriptors();
  for (const ModuleFailureCase& c : ModuleFailureCases()) {
    SCOPED_TRACE(c.what);
    WriteFile(kModule, c.contents, c.mode);
    const headless::Outcome outcome = RunChain(true);
    EXPECT_EQ(outcome.kind, Kind::kFailed);
    EXPECT_EQ(outcome.code, c.failure);
    EXPECT_EQ(outcome.reason, c.reason);
    EXPECT_EQ(OpenDescriptors(), descriptors) << "the refused file is closed";
  }
  std::filesystem::remove(kModule);
  // Opening /dev/zero succeeds and reading it never reaches an end, so it has to be refused by its
  // file type.
  ASSERT_EQ(symlink("/dev/zero", kModule), 0);
  const headless::Outcome device = RunChain(true);
  EXPECT_EQ(device.kind, Kind::kFailed);
  EXPECT_EQ(device.code, failure::kNotAModule) << "a device is no module";
  EXPECT_EQ(device.reason, "MENUDOS.TBC is not a regular file");
}

TEST_F(ChainTest, AModuleReplacesTheProgramWithTheBlockAndTheScreen) {
  const std::string binary =
      ElfWithoutDeclaration() + "CHAIN-SHARED-BLOCK:INT16*12;";
  for (const std::string& contents : {Script("INT16*12"), binary}) {
    WriteFile(kModule, contents, 0755);
    pc::ScreenState before;
    headless::HeadlessPc pc;
    pc.Start([&before] {
      platform::SetColor(14, 1);
      platform::MoveCursor(7, 9);
      // Six characters from column 9 leave the cursor at column 15, the value expected of the
      // replacement.
      platform::Print("before");
      // Taken directly before the chain, since the replacement must carry exactly these cells.
      before = pc::CurrentMachine().SaveScreen();
      platform::TrapFailures(true);
      platform::Chain("MENUDOS.TBC", kShared);
    });
    const headless::Outcome outcome = pc.RunUntilIdle();
    ASSERT_EQ(outcome.kind, Kind::kReplaced);
    EXPECT_EQ(outcome.replacement->path, folder_ + "/MENUDOS.TBC");
    EXPECT_EQ(outcome.replacement->block.values, kShared);
    EXPECT_EQ(outcome.replacement->screen.cells, before.cells);
    EXPECT_EQ(outcome.replacement->screen.row, 7);
    EXPECT_EQ(outcome.replacement->screen.col, 15);
    EXPECT_EQ(outcome.replacement->screen.foreground, 14);
    EXPECT_EQ(outcome.replacement->screen.background, 1);
    // Trapping was switched on in the body and must be off again once the program is replaced.
    EXPECT_FALSE(pc.machine().dos().trappingFailures());
  }
}

// The stand-in as course_module() links it, stripped: its declaration
// stays though nothing refers to it.
TEST_F(ChainTest, AStrippedModuleKeepsItsDeclaration) {
  std::filesystem::copy_file(STRIPPED_MODULE, kModule);
  const headless::Outcome outcome = RunChain(true);
  EXPECT_EQ(outcome.kind, Kind::kReplaced) << outcome.reason;
}

TEST_F(ChainTest, TheReplacementHoldsTheCheckedContentSealedAndOnlyTheLatest) {
  WriteModule();
  // One replacement is already held when the descriptors are counted, so each later chain has to
  // close the one before it for the count to stay level.
  ASSERT_EQ(RunChain(true).kind, Kind::kReplaced);
  const int descriptors = OpenDescriptors();
  for (int chain = 0; chain < 3; ++chain) {
    // The three scripts differ by none, one or two x's, so a copy kept from an earlier chain would
    // not match.
    const std::string contents = Script("INT16*12", std::string(chain, 'x'));
    WriteFile(kModule, contents, 0755);
    const headless::Outcome outcome = RunChain(true);
    ASSERT_EQ(outcome.kind, Kind::kReplaced);
    const int copy = outcome.replacement->descriptor;
    // One byte more than expected, so a copy that is too long is noticed as well.
    std::string held(contents.size() + 1, '\0');
    EXPECT_EQ(pread(copy, held.data(), held.size(), 0),
              static_cast<ssize_t>(contents.size()));
    held.resize(contents.size());
    EXPECT_EQ(held, contents);
    constexpr int kSeals =
        F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL;
    // F_GET_SEALS fails where the file system knows no seals, as it would for an ordinary file on
    // disk.
    const int seals = fcntl(copy, F_GET_SEALS);
    EXPECT_GE(seals, 0) << "a memory file";
    EXPECT_EQ(seals & kSeals, kSeals);
    EXPECT_LT(pwrite(copy, "y", 1, 0), 0) << "the copy cannot be changed";
    EXPECT_NE(fcntl(copy, F_GETFD) & FD_CLOEXEC, 0);
  }
  EXPECT_EQ(OpenDescriptors(), descriptors) << "earlier replacements closed";
}

// The outcome of a chain as text, for a run in a child process: the kind,
// and the failure or the content that replaced the program.
std::string Described(const headless::Outcome& outcome) {
  // Text is what InChild can hand back to the parent; the descriptor of a replacement would mean
  // nothing there, so the content itself is read out.
  std::string text = headless::KindName(outcome.kind);
  if (outcome.kind == Kind::kExited) text += " " + std::to_string(outcome.code);
  if (outcome.kind == Kind::kFailed)
    text += " " + std::to_string(outcome.code) + " " + outcome.reason;
  if (outcome.kind == Kind::kReplaced) {
    // Reads at most 1 MiB from the start, ample for the scripts used here; a failed read gives
    // empty content.
    std::string content(1024 * 1024, '\0');
    const ssize_t got = pread(outcome.replacement->descriptor, content.data(),
                              content.size(), 0);
    content.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    text += ": " + content;
  }
  return text;
}

// Adds a byte to the module file; whether it could.
bool AppendToModule() {
  const int file = open(ModuleFolder::kModule, O_WRONLY | O_APPEND);
  // If the open failed, the write fails too, on descriptor -1, and the result is false.
  const bool done = write(file, "#", 1) == 1;
  close(file);
  return done;
}

// What runs is the file as it was read whole: a file that changes while it
// is read is refused, and one that leaves its name is sought again, as a
// missing file, or as the file now in its place.
TEST_F(ChainTest, OnlyAModuleReadWholeAndUnchangedRuns) {
  const std::string module = Script("INT16*12", std::string(4000, '#'));
  const std::string changed = "failed 72 MENUDOS.TBC changed while it was read";
  const std::string missing =
      "failed 53 MENUDOS.TBC cannot be opened: No such file or directory";
  const struct {
    const char* what;
    bool trapping;
    bool (*change)();  // done at the first read of the file
    std::string outcome;
  } cases[] = {
      {"cut short after its declaration", true,
       [] { return truncate(kModule, 100) == 0; }, changed},
      {"grown", true, AppendToModule, changed},
      {"written on just after it was read", true,
       [] {
         // The append waits 10 ms in a thread of its own, so the first read can return with the
         // old content; the change shows only when the file is looked at again after reading.
         std::thread([] {
           std::this_thread::sleep_for(std::chrono::milliseconds(10));
           AppendToModule();
         }).detach();
         return true;
       },
       changed},
      {"rewritten in place", true,
       [] {
         // Overwrites four bytes at offset 60 without truncating: length and inode stay as they
         // were, so neither gives the change away.
         const int file = open(kModule, O_WRONLY);
         const bool done = pwrite(file, "echo", 4, 60) == 4;
         close(file);
         return done;
       },
       changed},
      {"removed", false, [] { return unlink(kModule) == 0; }, missing},
      {"removed, trapped", true, [] { return unlink(kModule) == 0; },
       "exited 1053"},
      {"renamed away", false,
       [] { return rename(kModule, "MENUDOS.OLD") == 0; }, missing},
      {"another put in its place", false,
       [] {
         // The new file is finished under another name and then renamed over the old one, so at
         // any moment the name leads to one whole module or the other.
         WriteFile("MENUDOS.NEW", Script("INT16*12", "new"), 0755);
         return rename("MENUDOS.NEW", kModule) == 0;
       },
       "replaced by a module: " + Script("INT16*12", "new")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The children work in this same folder, so files left by an earlier case are cleared and the
    // module is written anew.
    std::filesystem::remove("MENUDOS.OLD");
    WriteFile(kModule, module, 0755);
    // A seccomp filter cannot be taken off a process again, so the hook is set in a child that
    // ends with its case.
    const std::string outcome = test_support::InChild([&c] {
      // A change that cannot be made ends the child, which the outcome says.
      const bool held = test_support::ChangeOnFirstRead("/MENUDOS.TBC", [&c] {
        if (!c.change()) std::abort();
      });
      return held ? Described(RunChain(c.trapping)) : std::string();
    });
    // An empty text means that the hook could not be set; a real outcome starts with its kind.
    if (outcome.empty()) GTEST_SKIP() << "the host allows no seccomp filter";
    EXPECT_EQ(outcome, c.outcome);
  }
}

// The host's refusals of the memory file and its seals.
TEST_F(ChainTest, AModuleWithoutAnExecutableMemoryFileIsNotStarted) {
  const std::string noMemoryFiles =
      "failed 202 MENUDOS.TBC cannot be started: the system allows no "
      "executable memory files (memfd_create: ";
  // Matches memfd_create whatever its arguments. The seal case is narrower: it matches fcntl only
  // when argument 1, counted from 0, is F_ADD_SEALS, so other fcntl calls still work.
  const test_support::SyscallMatch memfd{SYS_memfd_create, std::nullopt};
  const struct {
    const char* what;
    test_support::SyscallMatch call;
    int error;
    std::string outcome;
  } cases[] = {
      {"no memory files", memfd, ENOSYS,
       noMemoryFiles + "Function not implemented)"},
      {"no executable ones (older kernels)", memfd, EINVAL,
       noMemoryFiles + "Invalid argument)"},
      {"none by the system's rule (vm.memfd_noexec)", memfd, EACCES,
       noMemoryFiles + "Permission denied)"},
      {"no memory", memfd, ENOMEM,
       "failed 7 MENUDOS.TBC cannot be copied into memory: Cannot allocate "
       "memory"},
      {"no seals",
       {SYS_fcntl, std::pair{1, std::uint32_t{F_ADD_SEALS}}},
       EPERM,
       "failed 202 MENUDOS.TBC cannot be started: the system allows no "
       "executable memory files (F_ADD_SEALS: Operation not permitted)"},
  };
  WriteModule();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string outcome = test_support::InChild([&c] {
      return test_support::FailSyscall(c.call, c.error)
                 ? Described(RunChain(true))
                 : std::string();
    });
    if (outcome.empty()) GTEST_SKIP() << "the host allows no seccomp filter";
    EXPECT_EQ(outcome, c.outcome);
  }
}

// The module is copied whole into memory, so its size is bounded; the copy
// needs a descriptor of its own.
TEST_F(ChainTest, AModuleThatCannotBeCopiedIsRefused) {
  {
    const int descriptor = open(kModule, O_WRONLY | O_CREAT, 0755);
    ASSERT_GE(descriptor, 0);
    // One byte over the limit. ftruncate only sets the length, so the 256 MiB take up no disk
    // space on file systems with sparse files.
    ASSERT_EQ(ftruncate(descriptor, static_cast<off_t>(
                                        pc::module_file::kMostModuleSize + 1)),
              0);
    close(descriptor);
    const headless::Outcome outcome = RunChain(true);
    EXPECT_EQ(outcome.kind, Kind::kFailed);
    EXPECT_EQ(outcome.code, failure::kOutOfMemory);
    EXPECT_EQ(outcome.reason,
              "MENUDOS.TBC is larger than 256 MiB, the most a module may be");
  }
  if (LeavesNoDescriptorForTheSanitizers(failure::kTooManyFiles)) return;
  WriteModule();
  OpenFailureUndo undo;
  // open takes the lowest free number, and a limit of that number plus one allows just this
  // descriptor. With 5 as the lowest free, the limit 6 lets the module open as 5 and leaves none
  // for the copy.
  const int lowestFree = open("/dev/null", O_RDONLY);
  close(lowestFree);
  undo.LimitDescriptors(static_cast<rlim_t>(lowestFree + 1));
  const headless::Outcome outcome = RunChain(true);
  EXPECT_EQ(outcome.kind, Kind::kFailed);
  EXPECT_EQ(outcome.code, failure::kTooManyFiles);
  EXPECT_EQ(outcome.reason,
            "MENUDOS.TBC cannot be copied into memory: Too many open files");
}

// The file-size limit holds for the copy too: a module larger than it is
// refused before the copy reaches it, whether a write past it would end
// the program by SIGXFSZ or fail.
TEST_F(ChainTest, AModuleLargerThanTheFileSizeLimitIsRefused) {
  WriteModule();
  for (const auto action : {SIG_DFL, SIG_IGN}) {
    const auto previous = signal(SIGXFSZ, action);
    headless::Outcome outcome;
    {
      // The block ends the 16-byte limit before the old signal action is put back and before the
      // expectations can write output.
      OpenFailureUndo undo;
      undo.LimitFileSize(16);
      outcome = RunChain(true);
    }
    signal(SIGXFSZ, previous);
    EXPECT_EQ(outcome.kind, Kind::kFailed);
    EXPECT_EQ(outcome.code, failure::kOutOfMemory);
    EXPECT_EQ(outcome.reason,
              "MENUDOS.TBC cannot be copied into memory: it is larger than "
              "the file-size limit of 16 bytes (ulimit -f)");
  }
}

// A script of `size` bytes, zeros apart from its first line and a
// declaration at `at`.
void WriteSparseModule(std::size_t size, std::size_t at) {
  const std::string head = "#!/bin/sh\n";
  const std::string declaration = "CHAIN-SHARED-BLOCK:INT16*12;";
  const int descriptor =
      open(ModuleFolder::kModule, O_WRONLY | O_CREAT | O_TRUNC, 0755);
  ASSERT_GE(descriptor, 0);
  // Lengthening fills the file with zeros; the two writes then go on top, so `at` must lie past
  // the ten bytes of the first line.
  ASSERT_EQ(ftruncate(descriptor, static_cast<off_t>(size)), 0);
  ASSERT_EQ(pwrite(descriptor, head.data(), head.size(), 0),
            static_cast<ssize_t>(head.size()));
  ASSERT_EQ(pwrite(descriptor, declaration.data(), declaration.size(),
                   static_cast<off_t>(at)),
            static_cast<ssize_t>(declaration.size()));
  close(descriptor);
}

TEST_F(ChainTest, TheDeclarationIsLookedForInTheFirstPartOfTheFileOnly) {
  using pc::module_file::kMostScanned;
  using pc::module_file::kScanPiece;
  using platform::module_declaration::kDeclarationMarker;
  const std::size_t length = kDeclarationMarker.size() + 9;  // "INT16*12;"
  // Starting at kScanPiece - 5 puts five characters of the marker in the first piece. Starting at
  // kScanPiece - length + 3 ends three characters into the second, so the layout is split before
  // "12;". At kMostScanned - length the last byte has index kMostScanned - 1, the last one
  // scanned.
  const struct {
    const char* what;
    std::size_t at;
    int16_t failure;
  } cases[] = {
      {"the marker across two pieces", kScanPiece - 5, 0},
      {"the layout across two pieces", kScanPiece - length + 3, 0},
      {"ending at the last byte looked at", kMostScanned - length, 0},
      {"ending one byte later", kMostScanned - length + 1,
       failure::kSharedBlockMismatch},
      {"further on", kMostScanned + kScanPiece, failure::kSharedBlockMismatch},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Two pieces longer than the scanned part, so that the declaration farthest on still lies
    // inside the file.
    WriteSparseModule(kMostScanned + 2 * kScanPiece, c.at);
    const int descriptor = open(kModule, O_RDONLY);
    ASSERT_GE(descriptor, 0);
    EXPECT_EQ(pc::module_file::Check(descriptor, platform::kSharedBlockLayout)
                  .failure,
              c.failure);
    close(descriptor);
  }
}

TEST(ModuleDeclarationTest, TheFirstWellFormedDeclarationCounts) {
  const std::string marker = "CHAIN-SHARED-BLOCK:";
  struct Case {
    std::string contents;
    std::optional<std::string_view> layout;
  };
  // A marker with no valid layout behind it is passed over, as in the second case, but the first
  // valid one wins even if a later one would fit: INT16*11 is returned, not INT16*12. Without the
  // closing semicolon nothing counts.
  const Case cases[] = {
      {"x " + marker + "INT16*12; y", "INT16*12"},
      {marker + std::string(1, '\0') + marker + "INT16*12;", "INT16*12"},
      {marker + "INT16*11;" + marker + "INT16*12;", "INT16*11"},
      {marker + "INT16*12", std::nullopt},
      {marker + ";", std::nullopt},
      {marker + "int16*12;", std::nullopt},
      {"no marker at all", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::module_declaration::ScanText(c.contents, true).layout,
              c.layout)
        << c.contents;
}

// What a layout names: its values, or 0 for anything else.
TEST(ModuleDeclarationTest, ALayoutNamesItsValues) {
  // The counts of a list add up, 4 + 1 giving 5, and a sum past 12 gives 0 just as a malformed
  // layout does. The eleven-digit count must not wrap round into a small number.
  const std::pair<std::string_view, std::size_t> cases[] = {
      {"INT16*12", 12},
      {"INT16", 1},
      {"INT16*4,INT16", 5},
      {"INT16*2,INT16*10", 12},
      {"INT16*13", 0},
      {"INT16*6,INT16*7", 0},
      {"INT16*0", 0},
      {"INT16*04", 0},
      {"INT16*", 0},
      {"INT16,", 0},
      {",INT16", 0},
      {"INT8*2", 0},
      {"INT16*99999999999", 0},
      {"", 0},
  };
  for (const auto& [layout, values] : cases)
    EXPECT_EQ(platform::module_declaration::ValueCount(layout), values)
        << layout;
}

TEST(OpenFailureTest, HostErrorsMapToTheFailureNumbers) {
  // The numbers are fed in directly, since errors such as EIO or ESTALE cannot be provoked at will
  // on an ordinary file.
  const std::pair<int, int16_t> cases[] = {
      {EIO, failure::kDiskMediaError},
      {ENOMEDIUM, failure::kDiskNotReady},
      {ENODEV, failure::kDiskNotReady},
      {ENXIO, failure::kDiskNotReady},
      {ENFILE, failure::kTooManyFiles},
      {EMFILE, failure::kTooManyFiles},
      {EPERM, failure::kAccessDenied},
      {EACCES, failure::kAccessDenied},
      {ELOOP, failure::kPathNotFound},
      {ENOTDIR, failure::kPathNotFound},
      {ENAMETOOLONG, failure::kPathNotFound},
      {EISDIR, failure::kAccessDenied},
      {EAGAIN, failure::kAccessDenied},
      {ENOTCONN, failure::kDiskNotReady},
      {ESTALE, failure::kDiskNotReady},
      {ENOMEM, failure::kOutOfMemory},
  };
  for (const auto& [error, number] : cases)
    EXPECT_EQ(pc::module_file::OpenFailure(error, "MENUDOS.TBC"), number)
        << "errno " << error;
}

TEST(MemoryFileFailureTest, HostErrorsOfTheMemoryFileMapToTheFailureNumbers) {
  // EACCES and EPERM give kModuleNotStarted here but kAccessDenied in OpenFailure: here they come
  // from the system refusing the memory file, not from the module's own permissions.
  const std::pair<int, int16_t> cases[] = {
      {EMFILE, failure::kTooManyFiles},
      {ENFILE, failure::kTooManyFiles},
      {ENOMEM, failure::kOutOfMemory},
      {EACCES, failure::kModuleNotStarted},  // no executable memory files
      {EPERM, failure::kModuleNotStarted},
      {ENOSYS, failure::kModuleNotStarted},
      {EINVAL, failure::kModuleNotStarted},
  };
  for (const auto& [error, number] : cases)
    EXPECT_EQ(pc::module_file::MemoryFileFailure(error), number)
        << "errno " << error;
}

// Changes the owner or group of `path` (-1 leaves one as it is); false when
// this user may not: only root may give a file away.
bool GiveAway(const char* path, uid_t owner, gid_t group) {
  return chown(path, owner, group) == 0;
}

// The user most systems call nobody. A run as that very user takes 65533 as the other one.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

// A user other than this one.
uid_t OtherUser() { return geteuid() == kNobody ? kNobody - 1 : kNobody; }

// A module file that others could have planted or changed is refused; one
// that only this user or root can change runs. The cases that give a file
// to another user or group need root, and are skipped without it.
TEST_F(ChainTest, OnlyAModuleThatNobodyElseCanChangeRuns) {
  const std::string othersCanWrite =
      "MENUDOS.TBC can be written by users other than its owner";
  const std::string inOpenFolder =
      ", a folder other users can write, without "
      "the sticky bit";
  const struct {
    const char* what;
    bool (*prepare)();   // false: this user cannot make the case
    std::string reason;  // empty: the module runs
  } cases[] = {
      {"writable by every user", [] { return chmod(kModule, 0757) == 0; },
       othersCanWrite},
      {"writable by a group not the owner's own",
       [] {
         return GiveAway(kModule, static_cast<uid_t>(-1), kNoGroup) &&
                chmod(kModule, 0775) == 0;
       },
       othersCanWrite},
      {"owned by another user",
       [] { return GiveAway(kModule, OtherUser(), static_cast<gid_t>(-1)); },
       "MENUDOS.TBC belongs to user " + std::to_string(OtherUser()) +
           ", neither to you nor to root"},
      {"in a folder every user can write", [] { return chmod(".", 0777) == 0; },
       "MENUDOS.TBC lies in " + folder_ + inOpenFolder},
      {"a link into a folder every user can write",
       [] {
         // mkdir masks its mode with the umask, so chmod has to grant the write bits explicitly.
         return mkdir("open", 0777) == 0 && chmod("open", 0777) == 0 &&
                rename(kModule, "open/MENUDOS.TBC") == 0 &&
                symlink("open/MENUDOS.TBC", kModule) == 0;
       },
       "MENUDOS.TBC lies in " + folder_ + "/open" + inOpenFolder},
      {"a link through a link in a folder every user can write",
       [] {
         // The link text is read from the folder open, so ../MENUDOS.REAL lies in the test's own
         // folder. The file is in order there; what is refused is the step through open, where any
         // user could exchange hop.
         return mkdir("open", 0777) == 0 && chmod("open", 0777) == 0 &&
                rename(kModule, "MENUDOS.REAL") == 0 &&
                symlink("../MENUDOS.REAL", "open/hop") == 0 &&
                symlink("open/hop", kModule) == 0;
       },
       "MENUDOS.TBC leads through " + folder_ + "/open" + inOpenFolder},
      {"in a folder every user can write, with the sticky bit",
       [] { return chmod(".", 01777) == 0; }, ""},
      {"writable by the owner's own group (root's, as root)",
       [] { return geteuid() == 0 && chmod(kModule, 0775) == 0; }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Undoes what an earlier case did. Removing the module removes only the link when it is one,
    // so the folder open and MENUDOS.REAL are removed by themselves.
    ASSERT_EQ(chmod(".", 0700), 0);
    std::filesystem::remove_all("open");
    std::filesystem::remove(kModule);
    std::filesystem::remove("MENUDOS.REAL");
    WriteModule();
    if (!c.prepare()) {
      // Printed by hand, because GTEST_SKIP would leave the test and drop the cases after this
      // one.
      std::printf("[ SKIPPED  ] %s: needs root\n", c.what);
      continue;
    }
    const headless::Outcome outcome = RunChain(true);
    if (c.reason.empty()) {
      EXPECT_EQ(outcome.kind, Kind::kReplaced) << outcome.reason;
    } else {
      EXPECT_EQ(outcome.kind, Kind::kFailed);
      EXPECT_EQ(outcome.code, failure::kPermissionDenied);
      EXPECT_EQ(outcome.reason, c.reason);
    }
  }
}

// A file that left its name before its folders are looked at is not
// refused as untrusted: the chain looks for the name again.
TEST_F(ChainTest, AModuleGoneBeforeItsFolderIsCheckedHasVanished) {
  for (const bool renamed : {false, true}) {
    WriteModule();
    // The open descriptor keeps the file alive without its name, so Check gets a good descriptor
    // and a name that leads nowhere or to nothing.
    const int file = open(kModule, O_RDONLY);
    ASSERT_GE(file, 0);
    ASSERT_EQ(renamed ? rename(kModule, "MENUDOS.OLD") : unlink(kModule), 0);
    const pc::module_file::Refusal refusal =
        pc::module_trust::Check(file, kModule);
    close(file);
    EXPECT_EQ(refusal.failure, failure::kFileNotFound) << refusal.reason;
    EXPECT_EQ(refusal.reason, pc::module_file::Vanished().reason);
  }
}

// Runs as another effective user while it lives.
class AsUser {
 public:
  // Only the effective user changes; the real one stays root, which is what lets the destructor
  // switch back. For a caller without the right to switch, ok() is false and the destructor does
  // nothing.
  explicit AsUser(uid_t user) : ok_(seteuid(user) == 0) {}
  ~AsUser() {
    if (ok_) {
      EXPECT_EQ(seteuid(0), 0);
    }
  }
  // A copy would switch back to root a second time, possibly while the first is still in use.
  AsUser(const AsUser&) = delete;
  AsUser& operator=(const AsUser&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_;
};

TEST_F(ChainTest, AModuleOfRootRunsForEveryUser) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to own the module";
  WriteModule();
  ASSERT_EQ(chmod(".", 0755), 0);
  // The user must reach the folder.
  for (std::filesystem::path up = folder_; up != up.root_path();
       up = up.parent_path()) {
    struct stat status {};
    ASSERT_EQ(stat(up.c_str(), &status), 0);
    // Without the search bit for others on each folder on the way, the chain would fail for a
    // reason that has nothing to do with ownership.
    if ((status.st_mode & S_IXOTH) == 0) GTEST_SKIP() << up << " is closed";
  }
  // Lives until the end of the test body, so the user is root again before the fixture is torn
  // down.
  const AsUser nobody(kNobody);
  ASSERT_TRUE(nobody.ok());
  const headless::Outcome outcome = RunChain(true);
  EXPECT_EQ(outcome.kind, Kind::kReplaced) << outcome.reason;
}

}  // namespace
