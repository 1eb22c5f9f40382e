#pragma once
// The player's preferences in one SQLite file (prefs.sqlite in the data directory).
//
// Durability: WAL journal with synchronous=FULL, so every write is committed and synced in its own
// transaction before it returns; neither a killed process nor a power cut loses a completed write,
// and the file always opens again.
//
// Writes stored together (BeginWrites … CommitWrites) share one transaction: all of them or none
// survive a kill.
//
// Reads: the store holds the file's lock for its whole life (exclusive locking), so one process owns
// the preferences and nobody else can change them. That lets reads share one read transaction, begun
// by the first read after a write and ended by the next write: a lookup is then a bound, stepped
// prepared statement with no lock or file-size calls (under 1 µs). A second process opening the
// same file waits for the busy timeout and then fails cleanly.
//
// Opening checks the file. One that is not a SQLite database, is corrupt, cannot be opened or
// written, or holds something other than Torvex preferences is moved aside (kept, renamed to
// prefs.sqlite.damaged-<UTC time>) with a log warning naming both files, and a fresh store is
// created in its place, so the game starts with defaults and nothing is deleted.
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/prefs/prefs_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

inline constexpr const char* kPrefsFileName = "prefs.sqlite";
inline constexpr std::chrono::milliseconds kPrefsBusyTimeout{2000};

std::filesystem::path PrefsFilePath(const std::filesystem::path& dataDir);

// What the open connection actually runs with (checked by tests).
struct SqliteDurability {
  std::string journalMode;  // "wal"
  int synchronous = 0;      // 2 = FULL
  std::string lockingMode;  // "exclusive"
};

class SqlitePrefsStore;

struct SqlitePrefsOpenResult {
  std::unique_ptr<SqlitePrefsStore> store;          // null when no store could be opened
  std::optional<std::filesystem::path> movedAside;  // where a damaged file was put, if one was
  std::string error;                                // why `store` is null
  std::string problem;                              // the same in the player's words
  bool heldElsewhere = false;                       // the file is locked by another process
};

// Opens (creating if needed) the store in `file`; its directory must exist. Only a file that is
// itself unusable is moved aside: a file locked by another process, a full disk or a directory
// that cannot be written make the open fail and leave the file alone.
SqlitePrefsOpenResult OpenSqlitePrefsFile(const std::filesystem::path& file,
                                          std::chrono::milliseconds busyTimeout = kPrefsBusyTimeout);

// What opening the game's store found, so a front-end can tell the player.
struct GamePrefsOpening {
  std::unique_ptr<PrefsStore> store;                // never null: in memory when no file can be used
  bool saving = true;                               // false: progress lives in memory only
  bool heldElsewhere = false;                       // another Torvex process holds the file
  std::optional<std::filesystem::path> movedAside;  // a damaged file set aside
  std::string problem;                              // why saving is off, in the player's words
};

// The game's store: prefs.sqlite in `dataDir` (created if missing). When no file can be used at
// all, logs an error and hands back an in-memory store, so the game still runs on defaults.
GamePrefsOpening OpenGamePrefs(const std::filesystem::path& dataDir,
                               std::chrono::milliseconds busyTimeout = kPrefsBusyTimeout);
std::unique_ptr<PrefsStore> OpenSqlitePrefsStore(const std::filesystem::path& dataDir);

class SqlitePrefsStore final : public PrefsStore {
 public:
  ~SqlitePrefsStore() override;
  SqlitePrefsStore(const SqlitePrefsStore&) = delete;
  SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

  std::optional<std::int32_t> GetInt(std::string_view key) override;
  std::optional<float> GetFloat(std::string_view key) override;
  std::optional<std::string> GetText(std::string_view key) override;
  bool ReadText(std::string_view key, std::string& into) override;

  bool SetInt(std::string_view key, std::int32_t value) override;
  bool SetFloat(std::string_view key, float value) override;
  bool SetText(std::string_view key, std::string_view value) override;

  bool HasKey(std::string_view key) override;
  bool DeleteKey(std::string_view key) override;
  bool DeleteAll() override;

  std::vector<PrefsEntry> All() override;

  // One write transaction (BEGIN IMMEDIATE … COMMIT): synced once, at the commit.
  bool BeginWrites() override;
  bool CommitWrites() override;
  void RollbackWrites() override;

  const std::filesystem::path& File() const { return file_; }
  SqliteDurability Durability();

 private:
  struct DatabaseCloser {
    void operator()(sqlite3* db) const;
  };
  struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

  friend SqlitePrefsOpenResult OpenSqlitePrefsFile(const std::filesystem::path&, std::chrono::milliseconds);

  SqlitePrefsStore(std::filesystem::path file, sqlite3* db);
  // Prepared once; every call after that only binds and steps. False (with `error`) when the
  // file's table does not fit the statements.
  bool Prepare(std::string& error);

  template <typename T>
  std::optional<T> Read(std::string_view key, PrefsType type);
  // Steps a write; on failure logs "<what> \"<key>\" failed ..." and returns false.
  bool Run(sqlite3_stmt* statement, std::string_view what, std::optional<std::string_view> key);
  void BeginReading();
  void EndReading();
  void ReportReadError(int rc);

  std::filesystem::path file_;
  // Declared before the statements so that they are finalized before the database closes.
  std::unique_ptr<sqlite3, DatabaseCloser> db_;
  Statement get_;
  Statement has_;
  Statement set_;
  Statement delete_;
  Statement deleteAll_;
  Statement all_;
  Statement begin_;
  Statement commit_;
  bool readErrorReported_ = false;
  bool writesOpen_ = false;    // inside BeginWrites … CommitWrites
  bool writeRefused_ = false;  // a write between them failed: the commit rolls back
};

}  // namespace engine
