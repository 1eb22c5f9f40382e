#pragma once
// A persistent key-value preferences store: int (32-bit), float (32-bit) and text values under text
// keys. A key never written reads as absent, and so does a key read as another type than it was
// last written with; the caller's default applies. Writing a key with another type replaces it.
//
// Writes report whether they were stored (a backend that cannot store a value logs why and keeps
// the previous one). All calls come from the engine's main thread; nothing is locked.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/prefs_value.h"

namespace engine {

class PrefsStore {
 public:
  virtual ~PrefsStore() = default;

  virtual std::optional<std::int32_t> GetInt(std::string_view key) = 0;
  virtual std::optional<float> GetFloat(std::string_view key) = 0;
  virtual std::optional<std::string> GetText(std::string_view key) = 0;
  // GetText into `into` (left alone when absent), reusing its room: a store that can copy without
  // a temporary string overrides it, so a text read each frame allocates nothing.
  virtual bool ReadText(std::string_view key, std::string& into) {
    std::optional<std::string> text = GetText(key);
    if (!text) return false;
    into = std::move(*text);
    return true;
  }

  // NaN is never stored: it would poison every later read (coins that are NaN stay NaN), so the
  // write is refused and the previous value kept. Infinities are stored as they are.
  virtual bool SetInt(std::string_view key, std::int32_t value) = 0;
  virtual bool SetFloat(std::string_view key, float value) = 0;
  virtual bool SetText(std::string_view key, std::string_view value) = 0;

  virtual bool HasKey(std::string_view key) = 0;
  virtual bool DeleteKey(std::string_view key) = 0;
  virtual bool DeleteAll() = 0;

  // Every entry, sorted by key (byte order).
  virtual std::vector<PrefsEntry> All() = 0;

  // --- writes stored together ---
  // Between BeginWrites and CommitWrites the writes are seen by reads but stored as one: a process
  // killed before the commit, or a write refused on the way (the commit then answers false), leaves
  // every key as it was before BeginWrites. RollbackWrites drops them. Not nested: BeginWrites while
  // writes are open answers false and changes nothing.
  virtual bool BeginWrites() = 0;
  virtual bool CommitWrites() = 0;
  virtual void RollbackWrites() = 0;
};

}  // namespace engine
