/*
 * Gives typed keys access to engine::Prefs, with each read passing the key's own fallback. Single
 * values map to one preference each. A list is spread over one integer preference per entry, named
 * by its stem followed by a number from 1, which EntryKeyText builds in place. The list functions
 * turn those 1-based ids into 0-based positions.
 */
#include "game/progress/save_keys.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace Torvex::save_keys {

int Read(const IntKey& key) { return engine::Prefs::GetInt(key.name, key.fallback); }
float Read(const FloatKey& key) { return engine::Prefs::GetFloat(key.name, key.fallback); }
std::string Read(const TextKey& key) { return engine::Prefs::GetString(key.name, key.fallback); }

void Write(const IntKey& key, int value) { engine::Prefs::SetInt(key.name, value); }
void Write(const FloatKey& key, float value) { engine::Prefs::SetFloat(key.name, value); }
void Write(const TextKey& key, std::string_view value) { engine::Prefs::SetString(key.name, value); }

// Fills the caller's string instead of returning a new one.
void ReadInto(const TextKey& key, std::string& into) {
  engine::Prefs::ReadString(key.name, into, key.fallback);
}

EntryKeyText::EntryKeyText(const ListKey& list, int id) {
  // Twelve bytes stay free for the number; the longest int, -2147483648, takes eleven. A longer
  // stem would be cut, and keys could then collide.
  const std::size_t stem = std::min(list.stem.size(), sizeof text_ - 12);  // see the static_assert
  std::memcpy(text_, list.stem.data(), stem);
  const auto [end, error] = std::to_chars(text_ + stem, text_ + sizeof text_, id);
  // to_chars adds no terminator, so the length marks where the key ends. Stem "Item" with id 7
  // gives "Item7", length 5.
  length_ = error == std::errc() ? static_cast<std::size_t>(end - text_) : stem;
}

std::string EntryKey(const ListKey& list, int id) { return std::string(EntryKeyText(list, id).view()); }

std::vector<int> Read(const ListKey& list) {
  // Sized to the full list, so ReadInto overwrites every initial zero.
  std::vector<int> entries(static_cast<std::size_t>(list.length));
  ReadInto(list, entries);
  return entries;
}

void ReadInto(const ListKey& list, std::span<int> into) {
  // The shorter of span and list wins: a span of 3 for a list of 5 gets ids 1 to 3, while places
  // beyond the list's length in a longer span are left untouched.
  const int wanted =
      static_cast<int>(std::min<std::size_t>(into.size(), static_cast<std::size_t>(list.length)));
  for (int id = 1; id <= wanted; ++id) {
    into[static_cast<std::size_t>(id - 1)] =
        engine::Prefs::GetInt(EntryKeyText(list, id).view(), list.fallback(id));
  }
}

void Write(const ListKey& list, std::span<const int> entries) {
  // Entries beyond the list's length are ignored, so no preference is made for an id the list
  // lacks.
  const int given =
      static_cast<int>(std::min<std::size_t>(entries.size(), static_cast<std::size_t>(list.length)));
  for (int id = 1; id <= given; ++id) {
    engine::Prefs::SetInt(EntryKeyText(list, id).view(), entries[static_cast<std::size_t>(id - 1)]);
  }
  // Every caller writes back a list it has just read, so this is a programming slip: keep what the
  // store holds for the missing entries rather than inventing values for them.
  if (given < list.length) {
    engine::log::Warning("SaveManager: list '" + std::string(list.stem) + "' written with " +
                         std::to_string(given) + " of " + std::to_string(list.length) +
                         " entries; the others keep their stored values");
  }
}

// Builds the list from its fallbacks alone; the store is neither read nor changed, so the caller
// must Write the result for it to last.
std::vector<int> FreshList(const ListKey& list) {
  std::vector<int> entries(static_cast<std::size_t>(list.length));
  for (int id = 1; id <= list.length; ++id) entries[static_cast<std::size_t>(id - 1)] = list.fallback(id);
  return entries;
}

}  // namespace Torvex::save_keys
