// Opening prefs.sqlite: durability settings, checks of the file, and moving a damaged file aside.
#include <sqlite3.h>

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <system_error>

#include "engine/core/log.h"
#include "engine/prefs/memory_prefs_store.h"
#include "engine/prefs/sqlite_prefs_schema.h"
#include "engine/prefs/sqlite_prefs_store.h"
#include "engine/prefs/sqlite_problem.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Damaged: the file itself is unusable and is moved aside. Failed: something around it is wrong
// (locked by another process, disk full, directory not writable); the file is left alone.
enum class Verdict { Ok, Damaged, Failed };

struct Check {
  Verdict verdict = Verdict::Ok;
  std::string reason;
  bool busy = false;  // locked by another process
};

struct DatabaseCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

Check Damaged(std::string reason) { return {Verdict::Damaged, std::move(reason)}; }
Check Failed(std::string reason) { return {Verdict::Failed, std::move(reason)}; }

bool ReadableAndWritable(const fs::path& file) { return access(file.c_str(), R_OK | W_OK) == 0; }

// `openedFile` is the file sqlite3_open_v2 was asked for, when it already existed; null for errors
// of statements, where the file itself has been opened.
Check FromSqlite(int rc, sqlite3* db, const fs::path* openedFile = nullptr) {
  const std::string message = DescribeSqliteProblem(db != nullptr ? sqlite3_extended_errcode(db) : rc);
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
      return Damaged("not a SQLite database");
    case SQLITE_CORRUPT:
      return Damaged("corrupt");
    case SQLITE_CANTOPEN:
      // Only a file this process may not read and write is at fault; a missing file that cannot be
      // created, or running out of file handles, is not the file's doing.
      if (openedFile != nullptr && !ReadableAndWritable(*openedFile)) {
        return Damaged("cannot be opened: " + message);
      }
      return Failed("cannot be opened or created: " + message);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return {Verdict::Failed, "in use by another Torvex process", true};
    default:
      return Failed(message);
  }
}

// Runs one statement and hands back the first column of its first row (empty when none).
Check QueryText(sqlite3* db, const char* sql, std::string& result) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      result = text != nullptr ? text : "";
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      result.clear();
      rc = SQLITE_OK;
    }
  }
  Check check = rc == SQLITE_OK ? Check{} : FromSqlite(rc, db);
  sqlite3_finalize(statement);
  return check;
}

Check QueryInt(sqlite3* db, const char* sql, long long& result) {
  std::string text;
  Check check = QueryText(db, sql, text);
  if (check.verdict == Verdict::Ok) result = std::atoll(text.c_str());
  return check;
}

// The table must be ours, with the columns the statements use.
Check CheckLayout(sqlite3* db) {
  long long applicationId = 0;
  long long version = 0;
  long long objects = 0;
  for (auto [sql, out] :
       {std::pair{"PRAGMA application_id", &applicationId}, std::pair{"PRAGMA user_version", &version},
        std::pair{"SELECT count(*) FROM sqlite_schema", &objects}}) {
    if (Check check = QueryInt(db, sql, *out); check.verdict != Verdict::Ok) return check;
  }
  if (applicationId == 0 && version == 0 && objects == 0) {
    const int rc = sqlite3_exec(db, sqlite_prefs::kCreateSchema, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return {};
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    Check check = FromSqlite(rc, db);
    return check;
  }
  if (applicationId != sqlite_prefs::kApplicationId) return Damaged("not a Torvex preferences file");
  if (version != sqlite_prefs::kSchemaVersion) {
    return Damaged("unknown preferences layout version " + std::to_string(version));
  }
  std::string columns;
  if (Check check = QueryText(db, "SELECT group_concat(name, ',') FROM pragma_table_info('prefs')", columns);
      check.verdict != Verdict::Ok) {
    return check;
  }
  if (columns != "key,type,value") return Damaged("preferences table has the wrong columns");
  return {};
}

// Opens and checks the file; on success `out` holds the connection.
Check OpenChecked(const fs::path& file, std::chrono::milliseconds busyTimeout, Database& out) {
  std::error_code ec;
  const bool fileExists = fs::exists(file, ec);
  if (fileExists && !fs::is_regular_file(file, ec)) return Damaged("not a regular file");
  if (!fileExists && fs::exists(fs::path(file.string() + "-wal"), ec)) {
    // SQLite would replay a log onto a new empty database; it belongs to a file that is gone.
    return Damaged("a write-ahead log is left without its database");
  }

  sqlite3* raw = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
  int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
  Database db(raw);
  if (rc != SQLITE_OK) return FromSqlite(rc, db.get(), fileExists ? &file : nullptr);

  sqlite3_busy_timeout(db.get(), static_cast<int>(busyTimeout.count()));
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  if (sqlite3_db_readonly(db.get(), "main") == 1) return Damaged("cannot be written");

  // Everything up to the layout check only reads, so a file that turns out not to be ours is
  // moved aside exactly as it was found. Exclusive locking must come before the first read, so that
  // the log index lives in this process's memory rather than in a shared file.
  std::string result;
  for (const char* pragma : {"PRAGMA locking_mode = EXCLUSIVE", "PRAGMA synchronous = FULL"}) {
    if (Check check = QueryText(db.get(), pragma, result); check.verdict != Verdict::Ok) return check;
  }
  if (Check check = QueryText(db.get(), "PRAGMA quick_check(1)", result); check.verdict != Verdict::Ok) {
    return check;
  }
  if (result != "ok") return Damaged("corrupt: " + result);
  if (Check check = CheckLayout(db.get()); check.verdict != Verdict::Ok) return check;
  if (Check check = QueryText(db.get(), "PRAGMA journal_mode = WAL", result); check.verdict != Verdict::Ok) {
    return check;
  }
  if (result != "wal") return Failed("the write-ahead log cannot be used (journal mode \"" + result + "\")");

  out = std::move(db);
  return {};
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &utc);
  return buffer;
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
  return fs::path(file.string() + std::string(suffix));
}

// Renames the file (and its log) to <file>.damaged-<UTC time>[-n]; never deletes anything but
// SQLite's shared-memory index, which is rebuilt from the log.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
  std::error_code ec;
  const std::string base = file.string() + ".damaged-" + UtcStamp();
  fs::path aside = base;
  for (int n = 2; fs::exists(aside, ec) || fs::exists(WithSuffix(aside, "-wal"), ec); ++n) {
    aside = base + "-" + std::to_string(n);
  }
  std::optional<fs::path> moved;
  if (fs::exists(fs::symlink_status(file, ec))) {
    fs::rename(file, aside, ec);
    if (ec) {
      error = "could not rename it to " + aside.string() + ": " + ec.message();
      return std::nullopt;
    }
    moved = aside;
  }
  for (std::string_view suffix : {"-wal", "-journal"}) {
    const fs::path companion = WithSuffix(file, suffix);
    if (!fs::exists(fs::symlink_status(companion, ec))) continue;
    fs::rename(companion, WithSuffix(aside, suffix), ec);
    if (ec) {
      error = "could not rename " + companion.string() + ": " + ec.message();
      return std::nullopt;
    }
    if (!moved) moved = WithSuffix(aside, suffix);
  }
  fs::remove(WithSuffix(file, "-shm"), ec);
  if (!moved) moved = aside;
  return moved;
}

}  // namespace

SqlitePrefsOpenResult OpenSqlitePrefsFile(const fs::path& file, std::chrono::milliseconds busyTimeout) {
  SqlitePrefsOpenResult result;
  Database db;
  Check check = OpenChecked(file, busyTimeout, db);
  if (check.verdict == Verdict::Damaged) {
    db.reset();
    std::string error;
    result.movedAside = MoveAside(file, error);
    if (!result.movedAside) {
      result.error = "Preferences file " + file.string() + " is damaged (" + check.reason + ") and " + error;
      result.problem = "the saved progress is damaged and cannot be set aside";
      return result;
    }
    log::Warning("Preferences file " + file.string() + " could not be used (" + check.reason +
                 "); moved it to " + result.movedAside->string() + " and started with default preferences");
    check = OpenChecked(file, busyTimeout, db);
  }
  if (check.verdict != Verdict::Ok) {
    result.error = "Preferences file " + file.string() + " cannot be used: " + check.reason;
    result.heldElsewhere = check.busy;
    result.problem = check.busy ? "another Torvex is using this profile"
                                : "the saved progress cannot be opened (" + check.reason + ")";
    return result;
  }

  std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(file, db.release()));
  std::string error;
  if (!store->Prepare(error)) {
    result.error = "Preferences file " + file.string() + " cannot be used: " + error;
    result.problem = "the saved progress cannot be opened (" + error + ")";
    return result;
  }
  result.store = std::move(store);
  return result;
}

GamePrefsOpening OpenGamePrefs(const fs::path& dataDir, std::chrono::milliseconds busyTimeout) {
  GamePrefsOpening opening;
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec || !fs::is_directory(dataDir, ec)) {
    log::Error("Preferences will not be saved this session: the data directory " + dataDir.string() +
               " cannot be created");
    opening.saving = false;
    opening.problem = "the folder " + dataDir.string() + " cannot be created";
    opening.store = std::make_unique<MemoryPrefsStore>();
    return opening;
  }
  SqlitePrefsOpenResult opened = OpenSqlitePrefsFile(PrefsFilePath(dataDir), busyTimeout);
  opening.movedAside = opened.movedAside;
  if (!opened.store) {
    log::Error(opened.error + "; preferences will not be saved this session");
    opening.saving = false;
    opening.heldElsewhere = opened.heldElsewhere;
    opening.problem = opened.problem;
    opening.store = std::make_unique<MemoryPrefsStore>();
    return opening;
  }
  opening.store = std::move(opened.store);
  return opening;
}

std::unique_ptr<PrefsStore> OpenSqlitePrefsStore(const fs::path& dataDir) {
  return std::move(OpenGamePrefs(dataDir).store);
}

}  // namespace engine
