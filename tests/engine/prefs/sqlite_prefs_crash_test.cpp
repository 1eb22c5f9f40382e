// A process killed in the middle of writing loses no completed write, and the file opens again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <random>

#include "engine/prefs/sqlite_prefs_store.h"
#include "tests/engine/prefs/prefs_test_support.h"
#include "tests/support/pipe_reports.h"

namespace engine {
namespace {

constexpr const char* kCounterKey = "Counter";

// Child: counts up from the stored value, reporting each write once it has returned.
[[noreturn]] void WriteCountsForever(const std::filesystem::path& file, int reportFd) {
  SqlitePrefsOpenResult opened = OpenSqlitePrefsFile(file);
  if (!opened.store) _exit(3);
  std::int32_t counter = opened.store->GetInt(kCounterKey).value_or(0);
  for (int i = 0; i < 1000000; ++i) {  // bounded, should the parent never kill it
    ++counter;
    if (!opened.store->SetInt(kCounterKey, counter)) _exit(4);
    if (!torvex_test::WriteReport(reportFd, counter)) _exit(5);
  }
  _exit(0);
}

TEST(SqlitePrefsCrash, KilledWriterLosesNoCompletedWrite) {
  prefs_test::TempDir dir;
  const std::filesystem::path file = PrefsFilePath(dir.Path());
  std::mt19937 random(20240607);  // fixed seed: the same kill moments on every run
  std::uniform_int_distribution<int> killAfter(30, 250);

  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Kill the writer right after a report: it is then in the middle of its next write.
    const auto killed = torvex_test::KillAfterReports<std::int32_t>(
        [&](int fd) { WriteCountsForever(file, fd); }, killAfter(random));
    ASSERT_TRUE(killed.reachedKill) << "the writer stopped early";
    ASSERT_TRUE(WIFSIGNALED(killed.status) && WTERMSIG(killed.status) == SIGKILL)
        << "child status " << killed.status;
    const std::int32_t lastReported = killed.last.value_or(-1);

    SqlitePrefsOpenResult reopened = OpenSqlitePrefsFile(file);
    ASSERT_TRUE(reopened.store) << reopened.error;
    EXPECT_FALSE(reopened.movedAside);
    const std::optional<std::int32_t> stored = reopened.store->GetInt(kCounterKey);
    ASSERT_TRUE(stored);
    // At most the one write in flight when the kill came may have landed unreported.
    EXPECT_GE(*stored, lastReported);
    EXPECT_LE(*stored, lastReported + 1);
  }
}

// Child: a payment and what it pays for written together, killed after the first of them.
[[noreturn]] void KilledBetweenTogetherWrites(const std::filesystem::path& file) {
  SqlitePrefsOpenResult opened = OpenSqlitePrefsFile(file);
  if (!opened.store || !opened.store->BeginWrites()) _exit(3);
  if (!opened.store->SetFloat("Coins", 200.0f)) _exit(4);
  kill(getpid(), SIGKILL);
  opened.store->SetInt("Mission1", 3);
  _exit(0);
}

TEST(SqlitePrefsCrash, AProcessKilledInsideWritesStoredTogetherKeepsNoneOfThem) {
  prefs_test::TempDir dir;
  const std::filesystem::path file = PrefsFilePath(dir.Path());
  {
    SqlitePrefsOpenResult opened = OpenSqlitePrefsFile(file);
    ASSERT_TRUE(opened.store) << opened.error;
    ASSERT_TRUE(opened.store->SetFloat("Coins", 100.0f));
    ASSERT_TRUE(opened.store->SetInt("Mission1", 0));
  }
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) KilledBetweenTogetherWrites(file);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

  SqlitePrefsOpenResult reopened = OpenSqlitePrefsFile(file);
  ASSERT_TRUE(reopened.store) << reopened.error;
  EXPECT_EQ(reopened.store->GetFloat("Coins"), 100.0f);
  EXPECT_EQ(reopened.store->GetInt("Mission1"), 0);
}

}  // namespace
}  // namespace engine
