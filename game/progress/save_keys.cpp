#include "game/progress/save_keys.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace Torvex::save_keys {

int Read(const IntKey& key) { return engine::Prefs::GetInt(key.name, key.fallback); }
float Read(const FloatKey& key) { return engine::Prefs::GetFloat(key.name, key.fallback); }
std::string Read(const TextKey& key) { return engine::Prefs::GetString(key.name, key.fallback); }

void Write(const IntKey& key, int value) { engine::Prefs::SetInt(key.name, value); }
void Write(const FloatKey& key, float value) { engine::Prefs::SetFloat(key.name, value); }
void Write(const TextKey& key, std::string_view value) { engine::Prefs::SetString(key.name, value); }

std::string EntryKey(const ListKey& list, int id) {
  std::string key(list.stem);
  key += std::to_string(id);
  return key;
}

std::vector<int> Read(const ListKey& list) {
  std::vector<int> entries(static_cast<std::size_t>(list.length));
  for (int id = 1; id <= list.length; ++id) {
    entries[static_cast<std::size_t>(id - 1)] = engine::Prefs::GetInt(EntryKey(list, id), list.fallback(id));
  }
  return entries;
}

void Write(const ListKey& list, const std::vector<int>& entries) {
  const int given =
      static_cast<int>(std::min<std::size_t>(entries.size(), static_cast<std::size_t>(list.length)));
  for (int id = 1; id <= given; ++id) {
    engine::Prefs::SetInt(EntryKey(list, id), entries[static_cast<std::size_t>(id - 1)]);
  }
  // Every caller writes back a list it has just read, so this is a programming slip: keep what the
  // store holds for the missing entries rather than inventing values for them.
  if (given < list.length) {
    engine::log::Warning("SaveManager: list '" + std::string(list.stem) + "' written with " +
                         std::to_string(given) + " of " + std::to_string(list.length) +
                         " entries; the others keep their stored values");
  }
}

std::vector<int> FreshList(const ListKey& list) {
  std::vector<int> entries(static_cast<std::size_t>(list.length));
  for (int id = 1; id <= list.length; ++id) entries[static_cast<std::size_t>(id - 1)] = list.fallback(id);
  return entries;
}

}  // namespace Torvex::save_keys
