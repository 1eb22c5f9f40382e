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
  // GetString into `into`, reusing its room (no allocation once it has held a text as long).
  static void ReadString(std::string_view key, std::string& into, std::string_view defaultValue = {});

  static void SetInt(std::string_view key, std::int32_t value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);

  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Writes stored together: every write made while one is open reaches the store as one, when
  // Commit is called, or not at all (a process killed first, a write refused, the transaction
  // dropped without Commit). Their trace records follow at the commit. Opening one while another is
  // open joins it: only the outermost commits.
  //
  //   engine::Prefs::Transaction together;
  //   engine::Prefs::SetFloat("Coins", coins + reward);
  //   engine::Prefs::SetInt("Mission1", next);
  //   together.Commit();
  class Transaction {
   public:
    Transaction();
    ~Transaction();  // rolls back when Commit was not called
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    // True when the writes are stored (or, for a joined transaction, still pending with the outer one).
    bool Commit();

   private:
    bool outermost_ = false;
    bool open_ = false;
  };

  // Replaces the store (nullptr = a fresh in-memory one) and hands back the previous one.
  static std::unique_ptr<PrefsStore> Install(std::unique_ptr<PrefsStore> store);
  static PrefsStore& Store();
};

}  // namespace engine
