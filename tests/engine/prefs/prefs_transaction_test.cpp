// Writes made inside a transaction are stored together when it ends, or not at all if the process
// dies first; reads in between see them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/prefs/prefs.h"
#include "engine/prefs/sqlite_prefs_store.h"
#include "tests/engine/prefs/prefs_test_support.h"

namespace engine {
namespace {

class PrefsTransactionTest : public ::testing::Test {
 protected:
  // TearDown runs before the fixture's members are destroyed, so the store closes its file before
  // the temporary directory is removed.
  void TearDown() override { Prefs::Install(nullptr); }

  void InstallFileStore() {
    SqlitePrefsOpenResult opened = OpenSqlitePrefsFile(file);
    // A failed ASSERT returns from this helper before Install, which would take a null store as a
    // request for fresh memory.
    ASSERT_TRUE(opened.store) << opened.error;
    Prefs::Install(std::move(opened.store));
  }

  prefs_test::TempDir dir;
  // Initialised from dir, so it must stay declared after it.
  std::filesystem::path file = PrefsFilePath(dir.Path());
};

TEST_F(PrefsTransactionTest, WritesAreSeenAtOnceAndStoredWhenItEnds) {
  InstallFileStore();
  {
    PrefsTransaction outer;
    Prefs::SetInt("A", 1);
    {
      PrefsTransaction inner;  // joins the outer one
      Prefs::SetFloat("B", 2.5f);
    }
    EXPECT_EQ(Prefs::GetInt("A"), 1);
    EXPECT_EQ(Prefs::GetFloat("B"), 2.5f);
  }
  Prefs::Install(nullptr);  // closes the file
  InstallFileStore();
  EXPECT_EQ(Prefs::GetInt("A"), 1);
  EXPECT_EQ(Prefs::GetFloat("B"), 2.5f);
}

TEST_F(PrefsTransactionTest, AProcessKilledBeforeTheEndStoredNoneOfItsWrites) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child leaves only through _exit or the kill, so its copies of the test objects are never
  // destroyed; the copied TempDir would otherwise delete the directory the parent still needs.
  if (child == 0) {
    close(fds[0]);
    SqlitePrefsOpenResult opened = OpenSqlitePrefsFile(file);
    if (!opened.store) _exit(3);
    opened.store->SetInt("Before", 1);
    opened.store->BeginTransaction();
    opened.store->SetInt("A", 1);
    opened.store->SetInt("B", 2);
    const char done = 1;
    if (write(fds[1], &done, 1) != 1) _exit(4);
    pause();  // killed here, inside the transaction
    _exit(0);
  }
  // With the parent's write end closed, a child that exits early makes the read return 0 and fail
  // the test instead of blocking forever.
  close(fds[1]);
  char done = 0;
  ASSERT_EQ(read(fds[0], &done, 1), 1);
  close(fds[0]);
  ASSERT_EQ(kill(child, SIGKILL), 0);
  int status = 0;
  // Waiting for the child to be gone ensures that its lock on the file is released before the
  // store is opened again.
  ASSERT_EQ(waitpid(child, &status, 0), child);

  InstallFileStore();
  EXPECT_EQ(Prefs::GetInt("Before", -1), 1) << "a write made before the transaction stays";
  EXPECT_FALSE(Prefs::HasKey("A"));
  EXPECT_FALSE(Prefs::HasKey("B"));
}

}  // namespace
}  // namespace engine
