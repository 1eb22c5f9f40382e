#pragma once
// The preferences as game code sees them: static calls with the caller's default, like the player
// preferences of a commercial engine. Reads go to the installed store every time (no copy here),
// writes go to it at once. With nothing installed an in-memory store is used, so tests and tools
// run without a data directory; the front-end installs the SQLite store at start-up.
//
// Every write is traced: Set* emits {"key", "value"} with the JSON int, float or string written,
// DeleteKey emits value null, DeleteAll emits key "*" with value null. A write the store refuses
// (a NaN float, a failing disk) is not traced, so the trace shows what the store holds.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/prefs/prefs_store.h"

namespace engine {

class Prefs {
 public:
  Prefs() = delete;

  static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});

  static void SetInt(std::string_view key, std::int32_t value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);

  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Replaces the store (nullptr = a fresh in-memory one) and hands back the previous one.
  static std::unique_ptr<PrefsStore> Install(std::unique_ptr<PrefsStore> store);
  static PrefsStore& Store();
};

// The writes made during its life are stored together when it ends (a purchase: the coins and the
// item), or none of them if the process is killed before. Transactions inside another one join it.
//
//   { engine::PrefsTransaction purchase;  SetCoins(...);  SetHats(...); }
class PrefsTransaction {
 public:
  PrefsTransaction();
  ~PrefsTransaction();
  PrefsTransaction(const PrefsTransaction&) = delete;
  PrefsTransaction& operator=(const PrefsTransaction&) = delete;
};

}  // namespace engine
