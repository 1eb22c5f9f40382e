#pragma once
// The in-memory twin of the SQLite store: same rules, nothing kept after the process ends. Used
// when no persistent store is installed, and by tests.
#include <map>

#include "engine/prefs/prefs_store.h"

namespace engine {

class MemoryPrefsStore final : public PrefsStore {
 public:
  std::optional<std::int32_t> GetInt(std::string_view key) override;
  std::optional<float> GetFloat(std::string_view key) override;
  std::optional<std::string> GetText(std::string_view key) override;

  bool SetInt(std::string_view key, std::int32_t value) override;
  bool SetFloat(std::string_view key, float value) override;
  bool SetText(std::string_view key, std::string_view value) override;

  bool HasKey(std::string_view key) override;
  bool DeleteKey(std::string_view key) override;
  bool DeleteAll() override;

  std::vector<PrefsEntry> All() override;

 private:
  template <typename T>
  std::optional<T> Get(std::string_view key) const;
  void Put(std::string_view key, PrefsValue value);

  std::map<std::string, PrefsValue, std::less<>> values_;
};

}  // namespace engine
