// Cost of the preferences store: one committed write against a bare prepared SQLite upsert with the
// same durability (WAL + synchronous FULL), and one read per key (target: at most 2 µs).
// Files go to $TMPDIR (or /tmp): run it on the disk you care about, writes wait for its sync.
//
//   BM_StoreOverRaw/<write|read>  the store and the bare connection (exclusive locking, like the
//                                 store) in one run, one operation of each in turn (which goes first
//                                 alternates), so a busy disk weighs on both alike; reports the
//                                 medians (store_us, raw_us) and their ratio store_over_raw
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/prefs/memory_prefs_store.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/sqlite_prefs_store.h"

namespace {

namespace fs = std::filesystem;

class BenchDir {
 public:
  BenchDir() {
    std::string pattern = (fs::temp_directory_path() / "torvex-prefs-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  BenchDir(const BenchDir&) = delete;
  BenchDir& operator=(const BenchDir&) = delete;
  ~BenchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  fs::path File() const { return engine::PrefsFilePath(path_); }

 private:
  fs::path path_;
};

// The keys a list read walks: Gun1..Gun21 and friends.
std::array<std::string, 64> ListKeys() {
  std::array<std::string, 64> keys;
  for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = "Gun" + std::to_string(i + 1);
  return keys;
}

std::unique_ptr<engine::SqlitePrefsStore> OpenStore(const BenchDir& dir) {
  engine::SqlitePrefsOpenResult opened = engine::OpenSqlitePrefsFile(dir.File());
  if (!opened.store) throw std::runtime_error(opened.error);
  return std::move(opened.store);
}

// A bare connection with the store's table and durability; `exclusive` also copies its locking.
struct RawDatabase {
  RawDatabase(const fs::path& file, bool exclusive) {
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) throw std::runtime_error("open failed");
    if (exclusive) Exec("PRAGMA locking_mode = EXCLUSIVE");
    Exec("PRAGMA journal_mode = WAL");
    Exec("PRAGMA synchronous = FULL");
    Exec(
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL) WITHOUT "
        "ROWID");
    sqlite3_prepare_v3(
        db,
        "INSERT INTO prefs (key, type, value) VALUES (?1, 'int', ?2) ON CONFLICT (key) DO UPDATE "
        "SET type = excluded.type, value = excluded.value",
        -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
    sqlite3_prepare_v3(db, "SELECT type, value FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                       &select, nullptr);
  }
  RawDatabase(const RawDatabase&) = delete;
  RawDatabase& operator=(const RawDatabase&) = delete;
  ~RawDatabase() {
    sqlite3_finalize(upsert);
    sqlite3_finalize(select);
    sqlite3_close(db);
  }
  void Exec(const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db));
  }
  void Upsert(const std::string& key, int value) {
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert, 2, value);
    if (sqlite3_step(upsert) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
    sqlite3_reset(upsert);
  }
  int Select(const std::string& key) {
    sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int value = sqlite3_step(select) == SQLITE_ROW ? sqlite3_column_int(select, 1) : -1;
    sqlite3_reset(select);
    return value;
  }

  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* select = nullptr;
};

// --- Writes: each iteration is one committed, synced write ---------------------------------------

void BM_StoreSetInt(benchmark::State& state) {
  BenchDir dir;
  auto store = OpenStore(dir);
  std::int32_t value = 0;
  for (auto _ : state) {
    if (!store->SetInt("Coins", ++value)) state.SkipWithError("write failed");
  }
}
BENCHMARK(BM_StoreSetInt)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Arg 0: the default locking; arg 1: exclusive locking like the store.
void BM_RawUpsertInt(benchmark::State& state) {
  BenchDir dir;
  RawDatabase raw(dir.File(), state.range(0) == 1);
  const std::string key = "Coins";
  int value = 0;
  for (auto _ : state) raw.Upsert(key, ++value);
}
BENCHMARK(BM_RawUpsertInt)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

// --- Reads: each iteration is one key lookup ------------------------------------------------------

void BM_StoreGetInt(benchmark::State& state) {
  BenchDir dir;
  auto store = OpenStore(dir);
  const auto keys = ListKeys();
  for (std::size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], static_cast<std::int32_t>(i));
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(store->GetInt(keys[i++ & 63]));
}
BENCHMARK(BM_StoreGetInt);

void BM_StoreGetAbsent(benchmark::State& state) {
  BenchDir dir;
  auto store = OpenStore(dir);
  const auto keys = ListKeys();
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(store->GetInt(keys[i++ & 63]));
}
BENCHMARK(BM_StoreGetAbsent);

void BM_StoreGetText(benchmark::State& state) {
  BenchDir dir;
  auto store = OpenStore(dir);
  store->SetText("LevelToLoad", "Level12");
  for (auto _ : state) benchmark::DoNotOptimize(store->GetText("LevelToLoad"));
}
BENCHMARK(BM_StoreGetText);

// What game code pays: the static call with its default, through the installed SQLite store.
void BM_PrefsGetIntThroughFacade(benchmark::State& state) {
  BenchDir dir;
  {
    auto store = OpenStore(dir);
    const auto keys = ListKeys();
    for (std::size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], static_cast<std::int32_t>(i));
  }
  engine::Prefs::Install(OpenStore(dir));
  const auto keys = ListKeys();
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(engine::Prefs::GetInt(keys[i++ & 63], 0));
  engine::Prefs::Install(nullptr);
}
BENCHMARK(BM_PrefsGetIntThroughFacade);

void BM_RawSelectInt(benchmark::State& state) {
  BenchDir dir;
  RawDatabase raw(dir.File(), state.range(0) == 1);
  const auto keys = ListKeys();
  for (std::size_t i = 0; i < keys.size(); ++i) raw.Upsert(keys[i], static_cast<int>(i));
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(raw.Select(keys[i++ & 63]));
}
BENCHMARK(BM_RawSelectInt)->Arg(0)->Arg(1);

void BM_MemoryGetInt(benchmark::State& state) {
  engine::MemoryPrefsStore store;
  const auto keys = ListKeys();
  for (std::size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], static_cast<std::int32_t>(i));
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt(keys[i++ & 63]));
}
BENCHMARK(BM_MemoryGetInt);

// --- Side by side ----------------------------------------------------------------------------------

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

template <typename Op>
double TimedMicros(Op&& op) {
  const auto start = std::chrono::steady_clock::now();
  op();
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

// Arg 0: one committed write each; arg 1: one read of a present key each.
void BM_StoreOverRaw(benchmark::State& state) {
  const bool reads = state.range(0) == 1;
  BenchDir storeDir, rawDir;
  auto store = OpenStore(storeDir);
  RawDatabase raw(rawDir.File(), /*exclusive=*/true);
  const auto keys = ListKeys();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    store->SetInt(keys[i], static_cast<std::int32_t>(i));
    raw.Upsert(keys[i], static_cast<int>(i));
  }
  std::vector<double> storeMicros, rawMicros;
  std::size_t n = 0;
  bool storeFirst = true;
  for (auto _ : state) {
    const std::string& key = keys[n++ & 63];
    const int value = static_cast<int>(n);
    auto storeOp = [&] {
      if (reads) {
        benchmark::DoNotOptimize(store->GetInt(key));
      } else if (!store->SetInt(key, value)) {
        state.SkipWithError("write failed");
      }
    };
    auto rawOp = [&] {
      if (reads) {
        benchmark::DoNotOptimize(raw.Select(key));
      } else {
        raw.Upsert(key, value);
      }
    };
    double s = 0, r = 0;
    if (storeFirst) {
      s = TimedMicros(storeOp);
      r = TimedMicros(rawOp);
    } else {
      r = TimedMicros(rawOp);
      s = TimedMicros(storeOp);
    }
    storeFirst = !storeFirst;
    storeMicros.push_back(s);
    rawMicros.push_back(r);
    state.SetIterationTime((s + r) * 1e-6);
  }
  const double storeMedian = Median(storeMicros), rawMedian = Median(rawMicros);
  state.SetLabel(reads ? "read" : "write");
  state.counters["store_us"] = storeMedian;
  state.counters["raw_us"] = rawMedian;
  state.counters["store_over_raw"] = rawMedian > 0 ? storeMedian / rawMedian : 0;
}
BENCHMARK(BM_StoreOverRaw)->ArgName("read")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
