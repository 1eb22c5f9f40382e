/*
 * Forwards each static call to the one installed store and reports stored writes to the trace.
 * Outside a transaction a record is emitted at once; inside one it waits in the shared
 * OpenTransaction state until the outermost Commit succeeds. A transaction looks the store up
 * again when it ends, so the same store must stay installed while one is open.
 */
#include "engine/prefs/prefs.h"

#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "engine/core/trace.h"
#include "engine/prefs/memory_prefs_store.h"

namespace engine {
namespace {

// Built at first use, so a call during static initialisation already finds a store. Never holds
// null, because Install swaps null for a new in-memory store.
std::unique_ptr<PrefsStore>& Installed() {
  static std::unique_ptr<PrefsStore> store = std::make_unique<MemoryPrefsStore>();
  return store;
}

struct OpenTransaction {
  bool open = false;
  std::vector<nlohmann::json> heldRecords;  // trace records of its writes, emitted at the commit
};

OpenTransaction& Open() {
  static OpenTransaction transaction;
  return transaction;
}

// Built only when a sink listens: writes without a trace cost no JSON.
template <typename MakeValue>
void TraceWrite(bool stored, std::string_view key, MakeValue makeValue) {
  if (!stored || !trace::Enabled()) return;
  nlohmann::json record = {{"key", std::string(key)}, {"value", makeValue()}};
  // Held back because a rollback may still undo the write, and the trace would then show a value
  // the store does not have.
  if (Open().open) {
    Open().heldRecords.push_back(std::move(record));
    return;
  }
  trace::Emit("pref", std::move(record));
}

}  // namespace

std::int32_t Prefs::GetInt(std::string_view key, std::int32_t defaultValue) {
  return Store().GetInt(key).value_or(defaultValue);
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
  return Store().GetFloat(key).value_or(defaultValue);
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  if (std::optional<std::string> value = Store().GetText(key)) return std::move(*value);
  return std::string(defaultValue);
}

void Prefs::ReadString(std::string_view key, std::string& into, std::string_view defaultValue) {
  if (!Store().ReadText(key, into)) into.assign(defaultValue);
}

void Prefs::SetInt(std::string_view key, std::int32_t value) {
  TraceWrite(Store().SetInt(key, value), key, [&] { return nlohmann::json(value); });
}

void Prefs::SetFloat(std::string_view key, float value) {
  TraceWrite(Store().SetFloat(key, value), key, [&] { return nlohmann::json(FloatForDisplay(value)); });
}

void Prefs::SetString(std::string_view key, std::string_view value) {
  TraceWrite(Store().SetText(key, value), key, [&] { return nlohmann::json(std::string(value)); });
}

bool Prefs::HasKey(std::string_view key) { return Store().HasKey(key); }

void Prefs::DeleteKey(std::string_view key) {
  TraceWrite(Store().DeleteKey(key), key, [] { return nlohmann::json(nullptr); });
}

void Prefs::DeleteAll() {
  TraceWrite(Store().DeleteAll(), "*", [] { return nlohmann::json(nullptr); });
}

Prefs::Transaction::Transaction() {
  if (Open().open) {
    open_ = true;
    return;
  }
  // If the store refuses to begin, both flags stay false: Commit answers false and the destructor
  // leaves the store alone.
  outermost_ = Store().BeginWrites();
  open_ = outermost_;
  if (outermost_) {
    Open().open = true;
    Open().heldRecords.clear();
  }
}

Prefs::Transaction::~Transaction() {
  // Commit clears open_ first, so a finished transaction is not rolled back here; a joined one
  // leaves that to the outermost.
  if (!outermost_ || !open_) return;
  Store().RollbackWrites();
  Open() = {};
}

bool Prefs::Transaction::Commit() {
  if (!open_) return false;
  open_ = false;
  if (!outermost_) return true;
  const bool stored = Store().CommitWrites();
  // Taken out before the reset below, which would destroy them. When the store fails to commit
  // they are dropped unseen.
  std::vector<nlohmann::json> records = std::move(Open().heldRecords);
  Open() = {};
  if (stored) {
    for (nlohmann::json& record : records) trace::Emit("pref", std::move(record));
  }
  return stored;
}

std::unique_ptr<PrefsStore> Prefs::Install(std::unique_ptr<PrefsStore> store) {
  if (!store) store = std::make_unique<MemoryPrefsStore>();
  // The caller now owns the previous store; a reference got earlier from Store() still points into
  // that one.
  return std::exchange(Installed(), std::move(store));
}

PrefsStore& Prefs::Store() { return *Installed(); }

}  // namespace engine
