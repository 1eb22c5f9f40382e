/*
 * Keeps preferences as typed rows behind prepared statements, moving one SQLite connection between
 * autocommit, a shared read transaction and an explicit write group. A lookup opens the read
 * transaction if none is running and leaves it open for later lookups. A single write closes it
 * first, so that it commits by itself before returning, while a write inside a group joins the
 * group's transaction. SQLite's autocommit flag tells whether a transaction is open, and
 * writesOpen_ whether it belongs to a group. Prepare must succeed before the first read or write.
 */
#include "engine/prefs/sqlite_prefs_store.h"
#include "engine/prefs/sqlite_problem.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr const char* kGetSql = "SELECT type, value FROM prefs WHERE key = ?1";
constexpr const char* kHasSql = "SELECT 1 FROM prefs WHERE key = ?1";
// excluded is the row the insert offered, so saving an existing key replaces both type and value:
// an int later saved as text becomes a text row, and GetInt then finds nothing.
constexpr const char* kSetSql =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDeleteSql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAllSql = "DELETE FROM prefs";
constexpr const char* kAllSql = "SELECT key, type, value FROM prefs ORDER BY key";
// A plain BEGIN is deferred: it takes no lock until a statement reads, unlike the BEGIN IMMEDIATE
// of BeginWrites.
constexpr const char* kBeginSql = "BEGIN";
constexpr const char* kCommitSql = "COMMIT";

// Resets the statement when the call is done, whatever path it leaves by.
class StepScope {
 public:
  explicit StepScope(sqlite3_stmt* statement) : statement_(statement) {}
  StepScope(const StepScope&) = delete;
  StepScope& operator=(const StepScope&) = delete;
  // SQLite refuses new bindings on a statement that is still at a row. Text columns die with the
  // reset, so callers copy them before leaving the scope; the reset's result only repeats the
  // step's error.
  ~StepScope() { sqlite3_reset(statement_); }

 private:
  sqlite3_stmt* statement_;
};

// The text is only read during the step that follows, so SQLite need not copy it.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // A default string_view holds a null pointer, which SQLite would bind as NULL; a non-null
  // pointer with size 0 binds as text instead.
  const char* data = text.data() != nullptr ? text.data() : "";
  sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
  // The text is fetched before its length because the fetch may convert the column, and the length
  // must be that of the UTF-8 form. The view lasts until the next step or reset.
  const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  if (data == nullptr) return {};
  return {data, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

// The value of the current row, when its stored form matches the declared type.
std::optional<PrefsValue> ColumnValue(sqlite3_stmt* statement, int typeColumn, int valueColumn) {
  const std::optional<PrefsType> type = ParsePrefsTypeName(ColumnText(statement, typeColumn));
  if (!type) return std::nullopt;
  // The storage class is checked before the value is read, because SQLite's readers convert
  // silently: the text "12" read as an integer would give 12.
  const int storage = sqlite3_column_type(statement, valueColumn);
  switch (*type) {
    case PrefsType::Int: {
      if (storage != SQLITE_INTEGER) return std::nullopt;
      const sqlite3_int64 value = sqlite3_column_int64(statement, valueColumn);
      // SQLite integers have 64 bits; 2147483648 would wrap to -2147483648 in the cast, so it
      // counts as unreadable.
      if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
      return PrefsValue(static_cast<std::int32_t>(value));
    }
    case PrefsType::Float:
      if (storage != SQLITE_FLOAT) return std::nullopt;
      // SetFloat widened a float to a double, which loses nothing, so narrowing gives back the
      // same float.
      return PrefsValue(static_cast<float>(sqlite3_column_double(statement, valueColumn)));
    case PrefsType::Text:
      if (storage != SQLITE_TEXT) return std::nullopt;
      return PrefsValue(std::string(ColumnText(statement, valueColumn)));
  }
  return std::nullopt;
}

// Ties the tag to the result type, so that the tag a getter passes to Read always names the
// alternative its std::get takes out.
template <typename T>
constexpr PrefsType TypeFor() {
  if constexpr (std::is_same_v<T, std::int32_t>) {
    return PrefsType::Int;
  } else if constexpr (std::is_same_v<T, float>) {
    return PrefsType::Float;
  } else {
    return PrefsType::Text;
  }
}

}  // namespace

std::filesystem::path PrefsFilePath(const std::filesystem::path& dataDir) { return dataDir / kPrefsFileName; }

// sqlite3_close_v2 puts off the close while a statement is still alive.
void SqlitePrefsStore::DatabaseCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void SqlitePrefsStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

SqlitePrefsStore::SqlitePrefsStore(std::filesystem::path file, sqlite3* db)
    : file_(std::move(file)), db_(db) {}
SqlitePrefsStore::~SqlitePrefsStore() {
  // A write group still open here is discarded, not committed. begin_ is empty when Prepare failed
  // before reaching it, and then no read transaction was started.
  if (db_ && writesOpen_) RollbackWrites();
  if (db_ && begin_) EndReading();
}

// Autocommit is off while a transaction is open, so BEGIN runs once per stretch of reads. Inside a
// write group the reads join it and see its uncommitted writes. If BEGIN fails, the lookup still
// runs in a transaction of its own and reports its own error.
void SqlitePrefsStore::BeginReading() {
  if (sqlite3_get_autocommit(db_.get()) == 0) return;
  StepScope scope(begin_.get());
  sqlite3_step(begin_.get());
}

// The read transaction holds no changes, so ending it never syncs; if it cannot be committed it is
// rolled back, and the write that follows still runs in a transaction of its own.
void SqlitePrefsStore::EndReading() {
  if (sqlite3_get_autocommit(db_.get()) != 0) return;
  {
    StepScope scope(commit_.get());
    sqlite3_step(commit_.get());
  }
  // A failed COMMIT can leave the transaction open, and the next write would join it instead of
  // committing alone.
  if (sqlite3_get_autocommit(db_.get()) == 0) sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

// Compiling checks the table and column names against the open file, so a missing prefs table
// fails at the first statement. Statements compiled before a failure stay in their members and are
// finalized with the store.
bool SqlitePrefsStore::Prepare(std::string& error) {
  const std::pair<Statement*, const char*> statements[] = {
      {&get_, kGetSql},
      {&has_, kHasSql},
      {&set_, kSetSql},
      {&delete_, kDeleteSql},
      {&deleteAll_, kDeleteAllSql},
      {&all_, kAllSql},
      {&begin_, kBeginSql},
      {&commit_, kCommitSql},
  };
  for (const auto& [statement, sql] : statements) {
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr) != SQLITE_OK) {
      error = DescribeSqliteProblem(sqlite3_errcode(db_.get()));
      sqlite3_finalize(prepared);
      return false;
    }
    statement->reset(prepared);
  }
  return true;
}

void SqlitePrefsStore::ReportReadError(int rc) {
  // A failing disk would fail every read of every frame; one line says it.
  if (readErrorReported_) return;
  readErrorReported_ = true;
  log::Error("Preferences could not be read from " + file_.string() + ": " + DescribeSqliteProblem(rc) +
             "; defaults are used");
}

// An absent key, another stored type, a malformed row and a failed read all give nullopt, but only
// the failed read is logged.
template <typename T>
std::optional<T> SqlitePrefsStore::Read(std::string_view key, PrefsType type) {
  BeginReading();
  sqlite3_stmt* statement = get_.get();
  StepScope scope(statement);
  BindText(statement, 1, key);
  const int rc = sqlite3_step(statement);
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) {
    ReportReadError(rc);
    return std::nullopt;
  }
  // Checked before building the value, so a text read as an int costs no copy.
  if (ColumnText(statement, 0) != PrefsTypeName(type)) return std::nullopt;
  std::optional<PrefsValue> value = ColumnValue(statement, 0, 1);
  if (!value) return std::nullopt;
  // ColumnValue chose the alternative by the same type name that was just compared, so std::get
  // matches as long as T and type agree.
  return std::get<T>(std::move(*value));
}

std::optional<std::int32_t> SqlitePrefsStore::GetInt(std::string_view key) {
  return Read<std::int32_t>(key, TypeFor<std::int32_t>());
}
std::optional<float> SqlitePrefsStore::GetFloat(std::string_view key) {
  return Read<float>(key, TypeFor<float>());
}
std::optional<std::string> SqlitePrefsStore::GetText(std::string_view key) {
  return Read<std::string>(key, TypeFor<std::string>());
}

// The lookup of GetText, but assign can reuse the capacity of the caller's string, which spares
// allocations in repeated reads. When it returns false, the string keeps its old contents.
bool SqlitePrefsStore::ReadText(std::string_view key, std::string& into) {
  BeginReading();
  sqlite3_stmt* statement = get_.get();
  StepScope scope(statement);
  BindText(statement, 1, key);
  const int rc = sqlite3_step(statement);
  if (rc == SQLITE_DONE) return false;
  if (rc != SQLITE_ROW) {
    ReportReadError(rc);
    return false;
  }
  if (ColumnText(statement, 0) != PrefsTypeName(PrefsType::Text)) return false;
  if (sqlite3_column_type(statement, 1) != SQLITE_TEXT) return false;
  into.assign(ColumnText(statement, 1));
  return true;
}

// The parameters must be bound beforehand. The read transaction is ended first because a write
// inside it would return uncommitted and be lost in a kill. A DELETE that matches no row also ends
// in SQLITE_DONE, so it counts as success.
bool SqlitePrefsStore::Run(sqlite3_stmt* statement, std::string_view what,
                           std::optional<std::string_view> key) {
  // Inside stored-together writes the open transaction is the write transaction: keep it.
  if (!writesOpen_) EndReading();
  StepScope scope(statement);
  const int rc = sqlite3_step(statement);
  if (rc == SQLITE_DONE) return true;
  // Remembered so that CommitWrites rolls the group back even if the caller ignores this result.
  if (writesOpen_) writeRefused_ = true;
  std::string subject(what);
  if (key) subject += " \"" + std::string(*key) + "\"";
  log::Error(subject + " failed in " + file_.string() + ": " + DescribeSqliteProblem(rc));
  return false;
}

bool SqlitePrefsStore::SetInt(std::string_view key, std::int32_t value) {
  sqlite3_stmt* statement = set_.get();
  // Texts are bound by pointer, so they must outlive Run. Each setter binds all three parameters
  // again, so a pointer from an earlier call is not read.
  BindText(statement, 1, key);
  BindText(statement, 2, PrefsTypeName(PrefsType::Int));
  sqlite3_bind_int(statement, 3, value);
  return Run(statement, "Saving preference", key);
}

bool SqlitePrefsStore::SetFloat(std::string_view key, float value) {
  // SQLite turns a NaN into NULL, which the NOT NULL column would refuse with an unspecific error.
  // Inside a group it counts as a refused write like any other. Infinities pass.
  if (std::isnan(value)) {
    log::Error("Preference \"" + std::string(key) + "\" not saved: the value is not a number");
    if (writesOpen_) writeRefused_ = true;
    return false;
  }
  sqlite3_stmt* statement = set_.get();
  BindText(statement, 1, key);
  BindText(statement, 2, PrefsTypeName(PrefsType::Float));
  sqlite3_bind_double(statement, 3, static_cast<double>(value));
  return Run(statement, "Saving preference", key);
}

bool SqlitePrefsStore::SetText(std::string_view key, std::string_view value) {
  sqlite3_stmt* statement = set_.get();
  BindText(statement, 1, key);
  BindText(statement, 2, PrefsTypeName(PrefsType::Text));
  BindText(statement, 3, value);
  return Run(statement, "Saving preference", key);
}

// Looks at the key alone, so GetInt can still come back empty for a key that holds text.
bool SqlitePrefsStore::HasKey(std::string_view key) {
  BeginReading();
  sqlite3_stmt* statement = has_.get();
  StepScope scope(statement);
  BindText(statement, 1, key);
  const int rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) ReportReadError(rc);
  return false;
}

bool SqlitePrefsStore::DeleteKey(std::string_view key) {
  BindText(delete_.get(), 1, key);
  return Run(delete_.get(), "Deleting preference", key);
}

bool SqlitePrefsStore::DeleteAll() { return Run(deleteAll_.get(), "Deleting all preferences", std::nullopt); }

std::vector<PrefsEntry> SqlitePrefsStore::All() {
  BeginReading();
  std::vector<PrefsEntry> entries;
  sqlite3_stmt* statement = all_.get();
  StepScope scope(statement);
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    std::optional<PrefsValue> value = ColumnValue(statement, 1, 2);
    if (!value) continue;  // unreadable rows read as absent everywhere
    const PrefsType type = TypeOf(*value);
    entries.push_back({std::string(ColumnText(statement, 0)), type, std::move(*value)});
  }
  // An error partway ends the loop, and the rows gathered so far are still returned.
  if (rc != SQLITE_DONE) ReportReadError(rc);
  return entries;
}

// The read transaction has to end first, since SQLite does not nest BEGIN. IMMEDIATE claims the
// write lock now, so a conflict shows before anything is written. A call inside an open group
// returns false and leaves that group running.
bool SqlitePrefsStore::BeginWrites() {
  if (writesOpen_) return false;
  EndReading();
  char* message = nullptr;
  if (sqlite3_exec(db_.get(), "BEGIN IMMEDIATE", nullptr, nullptr, &message) != SQLITE_OK) {
    log::Error("Preferences could not start a write in " + file_.string() + ": " +
               (message != nullptr ? message : "unknown error"));
    sqlite3_free(message);
    return false;
  }
  writesOpen_ = true;
  writeRefused_ = false;
  return true;
}

bool SqlitePrefsStore::CommitWrites() {
  if (!writesOpen_) return false;
  if (writeRefused_) {
    RollbackWrites();
    return false;
  }
  // Cleared before the COMMIT because the group ends either way: saved, or rolled back below.
  writesOpen_ = false;
  char* message = nullptr;
  if (sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, &message) == SQLITE_OK) return true;
  log::Error("Preferences could not be saved together in " + file_.string() + ": " +
             (message != nullptr ? message : "unknown error"));
  sqlite3_free(message);
  // After some failures, such as a full disk, SQLite may already have rolled back, and another
  // ROLLBACK would be an error; a busy file leaves the transaction open.
  if (sqlite3_get_autocommit(db_.get()) == 0) sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

// Does nothing outside a group, so calling it after CommitWrites is harmless.
void SqlitePrefsStore::RollbackWrites() {
  if (!writesOpen_) return;
  writesOpen_ = false;
  writeRefused_ = false;
  if (sqlite3_get_autocommit(db_.get()) == 0) sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

SqliteDurability SqlitePrefsStore::Durability() {
  auto query = [this](const char* sql) {
    std::string result;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_.get(), sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      result = std::string(ColumnText(statement, 0));
    }
    sqlite3_finalize(statement);
    return result;
  };
  SqliteDurability durability;
  durability.journalMode = query("PRAGMA journal_mode");
  durability.synchronous = std::atoi(query("PRAGMA synchronous").c_str());
  durability.lockingMode = query("PRAGMA locking_mode");
  return durability;
}

}  // namespace engine
