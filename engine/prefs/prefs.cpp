#include "engine/prefs/prefs.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/trace.h"
#include "engine/prefs/memory_prefs_store.h"

namespace engine {
namespace {

std::unique_ptr<PrefsStore>& Installed() {
  static std::unique_ptr<PrefsStore> store = std::make_unique<MemoryPrefsStore>();
  return store;
}

// Built only when a sink listens: writes without a trace cost no JSON.
template <typename MakeValue>
void TraceWrite(bool stored, std::string_view key, MakeValue makeValue) {
  if (!stored || !trace::Enabled()) return;
  trace::Emit("pref", {{"key", std::string(key)}, {"value", makeValue()}});
}

int& TransactionDepth() {
  static int depth = 0;
  return depth;
}

}  // namespace

PrefsTransaction::PrefsTransaction() {
  if (TransactionDepth()++ == 0) Prefs::Store().BeginTransaction();
}

PrefsTransaction::~PrefsTransaction() {
  if (--TransactionDepth() == 0) Prefs::Store().CommitTransaction();
}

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

std::unique_ptr<PrefsStore> Prefs::Install(std::unique_ptr<PrefsStore> store) {
  if (!store) store = std::make_unique<MemoryPrefsStore>();
  // A store replaced inside a transaction still gets its commit, and the new one starts outside.
  if (TransactionDepth() > 0) Installed()->CommitTransaction();
  TransactionDepth() = 0;
  return std::exchange(Installed(), std::move(store));
}

PrefsStore& Prefs::Store() { return *Installed(); }

}  // namespace engine
