/*
 * Checks what happens when the start-up program reaches the end of its sequence and chains to the
 * module. A missing file opens a recovery dialog, in which Enter tries again; other failures end
 * the run with their code and reason and no window left open. The tests answer the pages in
 * advance, run to the first stop, and may then put a file or directory in the module's place
 * before pressing the next key. The window count and a comparison with the bare title show whether
 * the dialog was cleaned up.
 */
#include "support/disk_message.h"
#include "support/flow_support.h"
#include "support/module_failure_cases.h"
#include "support/open_failure_cases.h"

namespace startup {
namespace {

// Holds the emulated PC in an optional, so that it is created after the base fixture's set-up and
// destroyed before its tear-down. A test can then stop at the dialog, change the folder and resume
// the same run.
class HandOverTest : public StartUpTest {
 protected:
  void SetUp() override {
    StartUpTest::SetUp();
    pc_.emplace();
  }
  void TearDown() override {
    pc_.reset();
    StartUpTest::TearDown();
  }

  // Runs the whole sequence up to the hand-over.
  headless::Outcome RunToHandOver() {
    // The answers are queued before the start, because RunUntilIdle would otherwise stop at the
    // first page's key wait.
    AnswerThePages(*pc_);
    pc_->Start(StartUp);
    return pc_->RunUntilIdle();
  }

  // A failed ASSERT in here leaves only this helper, not the calling test, but it does keep the
  // lines below from reading a replacement that is not there.
  void ExpectReplacedWithTheTitle(const headless::Outcome& outcome) {
    ASSERT_EQ(outcome.kind, Kind::kReplaced) << pc_->ScreenText();
    EXPECT_EQ(outcome.replacement->block.values,
              ExpectedBlock(ColorMode::kColor));
    EXPECT_TRUE(SameAs(outcome.replacement->screen.cells, TitleAlone(),
                       Rect{1, 1, 25, 80}, true));
  }

  std::optional<headless::HeadlessPc> pc_;
};

TEST_F(HandOverTest, AMissingModuleIsAskedForUntilItIsThere) {
  ASSERT_EQ(RunToHandOver().kind, Kind::kWaitingForKey);
  // Each Enter with the file still missing must close the dialog and open a new one. A count that
  // stays at 1 over three rounds shows that dialogs do not pile up.
  for (int attempt = 0; attempt < 3; ++attempt) {
    SCOPED_TRACE(attempt);
    ExpectRecoveryDialog(screen::Snapshot(pc_->machine()));
    EXPECT_TRUE(SameAs(screen::Snapshot(pc_->machine()), TitleAlone(),
                       kRecoveryDialogRect, false))
        << "no shadow, nothing else changed\n"
        << pc_->ScreenText();
    EXPECT_EQ(WindowCount(), 1);
    pc_->PressWhenWaiting(pc::keys::Enter());
    ASSERT_EQ(pc_->RunUntilIdle().kind, Kind::kWaitingForKey);
  }
  WriteModule();
  pc_->PressWhenWaiting(pc::keys::Enter());
  ExpectReplacedWithTheTitle(pc_->RunUntilIdle());
  EXPECT_EQ(WindowCount(), 0);
}

TEST_F(HandOverTest, AnotherKeyIsRefusedUntilSpaceThenEnterRetries) {
  ASSERT_EQ(RunToHandOver().kind, Kind::kWaitingForKey);
  // The earlier part of the run may have sounded tones too, so the beep is recognised by a growing
  // count.
  const std::size_t tonesBefore = pc_->tones().size();
  pc_->PressWhenWaiting(pc::keys::ForCharacter('y'));
  ASSERT_EQ(pc_->RunUntilIdle().kind, Kind::kWaitingForKey);
  EXPECT_GT(pc_->tones().size(), tonesBefore) << "a beep";
  EXPECT_NE(pc_->ScreenText().find(test_support::kDiskMessage),
            std::string::npos)
      << pc_->ScreenText();
  pc_->PressWhenWaiting(pc::keys::Space());
  ASSERT_EQ(pc_->RunUntilIdle().kind, Kind::kWaitingForKey);
  ExpectRecoveryDialog(screen::Snapshot(pc_->machine()));
  EXPECT_EQ(WindowCount(), 1) << "the refusal window is gone";
  WriteModule();
  pc_->PressWhenWaiting(pc::keys::Enter());
  ExpectReplacedWithTheTitle(pc_->RunUntilIdle());
}

TEST_F(HandOverTest, ADirectoryInTheFilesPlaceEndsTheRunAtTheRetry) {
  ASSERT_EQ(RunToHandOver().kind, Kind::kWaitingForKey);
  ExpectRecoveryDialog(screen::Snapshot(pc_->machine()));
  // A directory of that name turns the failure from file not found into access denied. The dialog
  // is closed before the retry, and as this failure is not recovered from, the bare title is what
  // remains.
  ASSERT_EQ(mkdir(kModule, 0755), 0);
  pc_->PressWhenWaiting(pc::keys::Enter());
  const headless::Outcome outcome = pc_->RunUntilIdle();
  EXPECT_EQ(outcome.kind, Kind::kFailed);
  EXPECT_EQ(outcome.code, platform::failure::kAccessDenied);
  EXPECT_EQ(WindowCount(), 0) << "no new dialog";
  EXPECT_EQ(screen::Snapshot(pc_->machine()), TitleAlone())
      << pc_->ScreenText();
}

// Of the ways the module fails to open, only a missing file is recovered
// from.
class OpenFailureAtStartUpTest
    : public StartUpTest,
      public ::testing::WithParamInterface<OpenFailureCase> {
 protected:
  OpenFailureUndo undo_;  // goes before the folder does
};

TEST_P(OpenFailureAtStartUpTest, OnlyFileNotFoundIsRecoveredFrom) {
  // Has to come before prepare(), which for such a case would already take the descriptors away.
  if (LeavesNoDescriptorForTheSanitizers(GetParam().failure))
    GTEST_SKIP() << "the sanitizers need free descriptors";
  GetParam().prepare(undo_);
  headless::HeadlessPc pc;
  AnswerThePages(pc);
  pc.Start(StartUp);
  const headless::Outcome outcome = pc.RunUntilIdle();
  if (GetParam().failure == platform::failure::kFileNotFound) {
    EXPECT_EQ(outcome.kind, Kind::kWaitingForKey);
    ExpectRecoveryDialog(screen::Snapshot(pc.machine()));
  } else {
    EXPECT_EQ(outcome.kind, Kind::kFailed);
    EXPECT_EQ(outcome.code, GetParam().failure);
    EXPECT_EQ(outcome.reason, GetParam().reason)
        << "the reason of the trapped failure reaches the report";
    EXPECT_EQ(WindowCount(), 0) << "no dialog";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenFailureAtStartUpTest,
                         ::testing::ValuesIn(kOpenFailureCases),
                         [](const auto& test) {
                           // The case's name becomes part of the test's name, so it must be unique
                           // and made of letters, digits or underscores, as GoogleTest requires.
                           return std::string(test.param.name);
                         });

TEST_F(StartUpTest, FailuresAfterOpeningEndTheRun) {
  // Here the module file exists but cannot be run as a module, so the recovery dialog must not
  // appear even though the chain fails.
  for (const ModuleFailureCase& c : ModuleFailureCases()) {
    SCOPED_TRACE(c.what);
    WriteFile(kModule, c.contents, c.mode);
    headless::HeadlessPc pc;
    AnswerThePages(pc);
    pc.Start(StartUp);
    const headless::Outcome outcome = pc.RunUntilIdle();
    EXPECT_EQ(outcome.kind, Kind::kFailed);
    EXPECT_EQ(outcome.code, c.failure);
    EXPECT_EQ(outcome.reason, c.reason);
    EXPECT_EQ(WindowCount(), 0) << "no dialog";
  }
}

}  // namespace
}  // namespace startup
