/*
 * Keeps preferences in an ordered map, which gives All its key order and lets lookups take a
 * string_view without building a string. BeginWrites copies the whole map aside; later writes
 * change the live map, so reads see them at once. CommitWrites then drops the copy, while
 * RollbackWrites puts it back. A write refused in between is remembered in writeRefused_ and turns
 * the commit into a rollback.
 */
#include "engine/prefs/memory_prefs_store.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"

namespace engine {

// Answers nothing both for a missing key and for one holding another type: after SetInt, GetFloat
// on the same key finds no value, as nothing is converted.
template <typename T>
std::optional<T> MemoryPrefsStore::Get(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  if (const T* value = std::get_if<T>(&it->second)) return *value;
  return std::nullopt;
}

void MemoryPrefsStore::Put(std::string_view key, PrefsValue value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
}

std::optional<std::int32_t> MemoryPrefsStore::GetInt(std::string_view key) { return Get<std::int32_t>(key); }
std::optional<float> MemoryPrefsStore::GetFloat(std::string_view key) { return Get<float>(key); }
std::optional<std::string> MemoryPrefsStore::GetText(std::string_view key) { return Get<std::string>(key); }

bool MemoryPrefsStore::ReadText(std::string_view key, std::string& into) {
  auto it = values_.find(key);
  if (it == values_.end()) return false;
  const std::string* text = std::get_if<std::string>(&it->second);
  if (text == nullptr) return false;
  into.assign(*text);
  return true;
}

bool MemoryPrefsStore::SetInt(std::string_view key, std::int32_t value) {
  Put(key, value);
  return true;
}

bool MemoryPrefsStore::SetFloat(std::string_view key, float value) {
  if (std::isnan(value)) {
    log::Error("Preference \"" + std::string(key) + "\" not saved: the value is not a number");
    // Remembered only while a batch is open; outside one there is no later commit that has to
    // fail.
    writeRefused_ = beforeWrites_.has_value();
    return false;
  }
  Put(key, value);
  return true;
}

bool MemoryPrefsStore::SetText(std::string_view key, std::string_view value) {
  Put(key, std::string(value));
  return true;
}

bool MemoryPrefsStore::HasKey(std::string_view key) { return values_.find(key) != values_.end(); }

// Deleting an absent key also answers true.
bool MemoryPrefsStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
  return true;
}

bool MemoryPrefsStore::DeleteAll() {
  values_.clear();
  return true;
}

std::vector<PrefsEntry> MemoryPrefsStore::All() {
  std::vector<PrefsEntry> entries;
  entries.reserve(values_.size());
  for (const auto& [key, value] : values_) entries.push_back({key, TypeOf(value), value});
  return entries;
}

bool MemoryPrefsStore::BeginWrites() {
  if (beforeWrites_) return false;
  beforeWrites_ = values_;
  writeRefused_ = false;
  return true;
}

bool MemoryPrefsStore::CommitWrites() {
  if (!beforeWrites_) return false;
  if (writeRefused_) {
    // Puts the copy back and clears writeRefused_, so one NaN undoes the valid writes of the batch
    // too.
    RollbackWrites();
    return false;
  }
  beforeWrites_.reset();
  return true;
}

void MemoryPrefsStore::RollbackWrites() {
  if (!beforeWrites_) return;
  values_ = std::move(*beforeWrites_);
  beforeWrites_.reset();
  writeRefused_ = false;
}

}  // namespace engine
