#pragma once
// The in-memory twin of the SQLite store: same rules, nothing kept after the process ends. Used
// when no persistent store is installed, and by tests.
#include <map>
#include <optional>

#include "engine/prefs/prefs_store.h"

namespace engine {

class MemoryPrefsStore final : public PrefsStore {
 public:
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

  bool BeginWrites() override;
  bool CommitWrites() override;
  void RollbackWrites() override;

 private:
  template <typename T>
  std::optional<T> Get(std::string_view key) const;
  void Put(std::string_view key, PrefsValue value);

  using Values = std::map<std::string, PrefsValue, std::less<>>;
  Values values_;
  std::optional<Values> beforeWrites_;  // what RollbackWrites puts back, while writes are open
  bool writeRefused_ = false;
};

}  // namespace engine
