#pragma once
// The three kinds of value a preference holds, and their text forms (used by dumps and tools).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/prefs_type.h"

namespace engine {

// The alternative held always matches the type: int32 ↔ Int, float ↔ Float, string ↔ Text.
using PrefsValue = std::variant<std::int32_t, float, std::string>;

struct PrefsEntry {
  std::string key;
  PrefsType type;
  PrefsValue value;

  bool operator==(const PrefsEntry&) const = default;
};

PrefsType TypeOf(const PrefsValue& value);

// "int", "float", "text".
std::string_view PrefsTypeName(PrefsType type);
std::optional<PrefsType> ParsePrefsTypeName(std::string_view name);

// Ints in decimal, floats in the shortest form that reads back to the same float, text as is.
std::string FormatPrefsValue(const PrefsValue& value);

// The double whose shortest decimal form is the float's, so 0.1f shows as 0.1 in JSON, not
// 0.10000000149011612.
double FloatForDisplay(float value);

}  // namespace engine
