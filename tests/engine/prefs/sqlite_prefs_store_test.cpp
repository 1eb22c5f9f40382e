// The SQLite backend: durability settings, persistence, and what happens to unusable files.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>

#include "engine/prefs/memory_prefs_store.h"
#include "engine/prefs/sqlite_prefs_store.h"
#include "tests/engine/prefs/prefs_test_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using prefs_test::FilesStartingWith;
using prefs_test::ReadFile;
using prefs_test::TempDir;
using prefs_test::WriteFile;

// Opens a file that is expected to be usable; having to move it aside counts as a failure too. It
// uses EXPECT because ASSERT cannot be used in a function that returns a value, so after a failure
// the caller may get null.
std::unique_ptr<SqlitePrefsStore> Open(const fs::path& file) {
  SqlitePrefsOpenResult opened = OpenSqlitePrefsFile(file);
  EXPECT_TRUE(opened.store) << opened.error;
  EXPECT_FALSE(opened.movedAside);
  return std::move(opened.store);
}

// Runs SQL on the file with a plain connection, as another program would.
void RunSql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  // sqlite3_exec runs all statements in the string, so a case can pass several separated by
  // semicolons.
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  // The message is allocated by SQLite and must be freed by it; null is accepted, so success needs
  // no branch.
  sqlite3_free(error);
  sqlite3_close(db);
}

// These settings carry the guarantees other tests rely on: the synced log keeps committed writes,
// and the exclusive lock keeps a second opener out.
TEST(SqlitePrefsStore, RunsWithWalFullSyncAndExclusiveLock) {
  TempDir dir;
  auto store = Open(PrefsFilePath(dir.Path()));
  const SqliteDurability durability = store->Durability();
  EXPECT_EQ(durability.journalMode, "wal");
  EXPECT_EQ(durability.synchronous, 2) << "2 = FULL: every commit is synced before it returns";
  EXPECT_EQ(durability.lockingMode, "exclusive");
}

TEST(SqlitePrefsStore, ValuesSurviveReopening) {
  TempDir dir;
  const fs::path file = PrefsFilePath(dir.Path());
  {
    auto store = Open(file);
    EXPECT_FALSE(store->HasKey("HighestLevel"));  // writes after reads must still be committed
    store->SetInt("HighestLevel", 12);
    store->SetFloat("Coins", 1234.5f);
    store->SetText("LevelToLoad", "Level12");
    store->SetInt("Deleted", 1);
    store->DeleteKey("Deleted");
  }
  // The first store went out of scope above. Were it still open, its exclusive lock would make
  // this open fail.
  auto store = Open(file);
  EXPECT_EQ(store->GetInt("HighestLevel"), 12);
  EXPECT_EQ(store->GetFloat("Coins"), 1234.5f);
  EXPECT_EQ(store->GetText("LevelToLoad"), "Level12");
  EXPECT_FALSE(store->HasKey("Deleted"));
}

TEST(SqlitePrefsStore, GameStoreCreatesItsDataDirectory) {
  TempDir dir;
  const fs::path dataDir = dir.Path() / "share" / "torvex";
  {
    // The function returns the general interface and may fall back to memory, so the cast checks
    // that a file-backed store came out. Neither "share" nor "torvex" existed before the call.
    std::unique_ptr<PrefsStore> store = OpenSqlitePrefsStore(dataDir);
    ASSERT_NE(dynamic_cast<SqlitePrefsStore*>(store.get()), nullptr);
    store->SetInt("Coins", 3);
  }
  EXPECT_TRUE(fs::is_regular_file(dataDir / "prefs.sqlite"));
  EXPECT_EQ(OpenSqlitePrefsStore(dataDir)->GetInt("Coins"), 3);
}

TEST(SqlitePrefsStore, GameStoreFallsBackToMemoryWhenNoFileCanBeMade) {
  TempDir dir;
  WriteFile(dir.Path() / "blocker", "a file where the data directory should be");
  prefs_test::RecordingSink sink;
  // A path below a regular file can never become a directory, so this fails whatever permissions
  // the test runs with.
  std::unique_ptr<PrefsStore> store = OpenSqlitePrefsStore(dir.Path() / "blocker" / "torvex");
  ASSERT_NE(dynamic_cast<MemoryPrefsStore*>(store.get()), nullptr);
  EXPECT_TRUE(store->SetInt("Coins", 1));
  ASSERT_EQ(sink.Of("log").size(), 1u);
  EXPECT_NE(sink.Of("log")[0]["text"].get<std::string>().find("will not be saved"), std::string::npos);
  EXPECT_EQ(ReadFile(dir.Path() / "blocker"), "a file where the data directory should be");
}

TEST(SqlitePrefsStore, FileHeldByAnotherStoreIsLeftAlone) {
  TempDir dir;
  const fs::path file = PrefsFilePath(dir.Path());
  auto owner = Open(file);
  owner->SetInt("Coins", 9);

  // A zero wait makes the refusal immediate. A busy file is not a damaged one: the second opener
  // gets an error and no store, nothing is renamed, and the owner can go on reading and writing.
  SqlitePrefsOpenResult second = OpenSqlitePrefsFile(file, std::chrono::milliseconds(0));
  EXPECT_FALSE(second.store);
  EXPECT_FALSE(second.movedAside);
  EXPECT_NE(second.error.find("in use"), std::string::npos) << second.error;
  EXPECT_TRUE(FilesStartingWith(dir.Path(), "prefs.sqlite.damaged").empty());
  EXPECT_EQ(owner->GetInt("Coins"), 9);
  EXPECT_TRUE(owner->SetInt("Coins", 10));
}

// --- Damaged files --------------------------------------------------------------------------------

struct DamageCase {
  const char* name;
  // Receives the path of a file that does not exist yet, in an empty directory, and must release
  // whatever it opens before it returns.
  std::function<void(const fs::path& file)> damage;
  bool regularFile = true;  // the damaged thing is a file whose bytes must be kept
};

// Writes 400 values of 300 bytes, about 120,000 bytes of text, so the file spans many pages. The
// store closes on return, which moves the write-ahead log into the main file that the callers then
// read and damage.
void WriteManyRows(const fs::path& file) {
  auto store = Open(file);
  for (int i = 0; i < 400; ++i) store->SetText("Key" + std::to_string(i), std::string(300, 'a' + i % 26));
}

const DamageCase kDamageCases[] = {
    {"Garbage", [](const fs::path& file) { WriteFile(file, "these bytes are not a database at all\n"); }},
    {"ForeignDatabase",
     [](const fs::path& file) {
       // A valid SQLite database, but with another program's table: being readable is not enough
       // to be accepted.
       RunSql(file, "CREATE TABLE users (name TEXT); INSERT INTO users VALUES ('x');");
     }},
    {"NewerLayout",
     [](const fs::path& file) {
       // The temporary store is destroyed at the end of this statement, which frees the lock
       // before RunSql connects.
       Open(file)->SetInt("Coins", 1);
       RunSql(file, "PRAGMA user_version = 2;");
     }},
    {"WrongColumns",
     [](const fs::path& file) {
       RunSql(file,
              "CREATE TABLE prefs (k TEXT, v TEXT); PRAGMA application_id = 1414944848; "
              "PRAGMA user_version = 1;");
     }},
    {"CorruptPages",
     [](const fs::path& file) {
       WriteManyRows(file);
       std::string bytes = ReadFile(file);
       ASSERT_GT(bytes.size(), 40000u);
       // Overwrites bytes 8192 to 32767 and leaves the file header intact, so the damage lies in
       // later pages. The pattern varies but repeats on every run: 8192 * 31 ends in a zero byte
       // and gives 0xA5, the next index gives 0xBA.
       for (std::size_t i = 8192; i < 32768; ++i) bytes[i] = static_cast<char>(0xA5 ^ (i * 31));
       WriteFile(file, bytes);
     }},
    {"Truncated",
     [](const fs::path& file) {
       WriteManyRows(file);
       std::string bytes = ReadFile(file);
       // The first third keeps the header, which now describes pages that are no longer there.
       WriteFile(file, bytes.substr(0, bytes.size() / 3));
     }},
    {"DirectoryInTheWay", [](const fs::path& file) { fs::create_directory(file); }, false},
    {"LogWithoutDatabase",
     [](const fs::path& file) { WriteFile(fs::path(file.string() + "-wal"), "stale log of a deleted file"); },
     false},
};

class DamagedPrefsFile : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedPrefsFile, IsMovedAsideKeptAndReplacedByAFreshStore) {
  TempDir dir;
  const fs::path file = PrefsFilePath(dir.Path());
  GetParam().damage(file);
  // Read before opening, because the open moves the file away. The directory and stray log cases
  // have no such bytes to compare.
  const std::string original = GetParam().regularFile ? ReadFile(file) : "";

  // Installed after the damage is done, since some cases open stores themselves; the single log
  // record expected below belongs to this open.
  prefs_test::RecordingSink sink;
  SqlitePrefsOpenResult opened = OpenSqlitePrefsFile(file);
  ASSERT_TRUE(opened.store) << opened.error;
  ASSERT_TRUE(opened.movedAside);
  EXPECT_TRUE(fs::exists(*opened.movedAside));
  EXPECT_EQ(opened.movedAside->parent_path(), dir.Path());
  EXPECT_EQ(opened.movedAside->filename().string().rfind("prefs.sqlite.damaged-", 0), 0u);
  if (GetParam().regularFile) {
    // Comparing inside EXPECT_TRUE keeps a failure from printing the whole binary file.
    EXPECT_TRUE(ReadFile(*opened.movedAside) == original) << "the damaged file must be kept unchanged";
  }

  const std::vector<nlohmann::json> logs = sink.Of("log");
  ASSERT_EQ(logs.size(), 1u);
  const std::string line = logs[0]["text"];
  EXPECT_NE(line.find(file.string()), std::string::npos) << line;
  EXPECT_NE(line.find(opened.movedAside->string()), std::string::npos) << line;

  // The game starts with defaults, and the fresh store keeps what is written next.
  EXPECT_TRUE(opened.store->All().empty());
  ASSERT_TRUE(opened.store->SetInt("HighestLevel", 2));
  // Closing the store frees its lock for the next line, where Open also checks that the
  // replacement is not moved aside in turn.
  opened.store.reset();
  EXPECT_EQ(Open(file)->GetInt("HighestLevel"), 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedPrefsFile, ::testing::ValuesIn(kDamageCases),
                         [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

TEST(SqlitePrefsStore, RepeatedDamageKeepsEveryDamagedFile) {
  TempDir dir;
  const fs::path file = PrefsFilePath(dir.Path());
  for (const char* bytes : {"first broken file", "second broken file"}) {
    WriteFile(file, bytes);
    // The result is a temporary, so the fresh store is closed again before the next round
    // overwrites its file. The second damaged file must then get a name that does not replace the
    // first.
    ASSERT_TRUE(OpenSqlitePrefsFile(file).store);
  }
  std::vector<std::string> kept;
  for (const fs::path& aside : FilesStartingWith(dir.Path(), "prefs.sqlite.damaged-"))
    kept.push_back(ReadFile(aside));
  // Directory iteration has no defined order, so the contents are sorted before the comparison.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"first broken file", "second broken file"}));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(GamePrefsOpening, AProfileThatCannotBeUsedSaysWhyInOurOwnWords) {
  TempDir dir;
  const fs::path file = dir.Path() / "a-file";
  WriteFile(file, "x");
  struct Case {
    const char* what;
    fs::path dataDir;
    bool heldElsewhere;
    const char* problem;
  };
  fs::create_directories(dir.Path() / "held");
  // Stays open through the loop, so its lock is what the third case runs into.
  auto holder = OpenSqlitePrefsFile(PrefsFilePath(dir.Path() / "held"));
  ASSERT_TRUE(holder.store) << holder.error;
  ASSERT_TRUE(holder.store->SetInt("Coins", 1));
  const Case cases[] = {
      {"data directory is a file", file, false, "cannot be created"},
      {"data directory below a file", file / "profile", false, "cannot be created"},
      {"held by another store", dir.Path() / "held", true, "another Torvex is using this profile"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GamePrefsOpening opening = OpenGamePrefs(c.dataDir, std::chrono::milliseconds(10));
    // Even when the profile cannot be used the caller gets a working store; saving, heldElsewhere
    // and problem tell it that nothing will be kept and why.
    ASSERT_TRUE(opening.store);
    EXPECT_FALSE(opening.saving);
    EXPECT_EQ(opening.heldElsewhere, c.heldElsewhere);
    EXPECT_NE(opening.problem.find(c.problem), std::string::npos) << opening.problem;
    // SQLite's own wording for a lock conflict must not show up in the message.
    EXPECT_EQ(opening.problem.find("database is locked"), std::string::npos);
    EXPECT_TRUE(opening.store->SetInt("Coins", 2));  // the game plays on in memory
  }
  // The 2 written in the loop went to memory stores, so the holder's file still has its 1.
  EXPECT_EQ(holder.store->GetInt("Coins"), 1);
}

}  // namespace
}  // namespace engine
