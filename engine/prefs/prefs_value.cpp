/*
 * Maps preference values to their type, type name and text. Dumps and JSON output both rest on
 * ShortestFloat, so a float shows the same digits in either.
 */
#include "engine/prefs/prefs_value.h"

#include <array>
#include <charconv>
#include <cmath>

namespace engine {

// The cases follow the order of alternatives in PrefsValue; reordering the variant without
// changing them would mislabel values.
PrefsType TypeOf(const PrefsValue& value) {
  switch (value.index()) {
    case 0:
      return PrefsType::Int;
    case 1:
      return PrefsType::Float;
    default:
      return PrefsType::Text;
  }
}

std::string_view PrefsTypeName(PrefsType type) {
  switch (type) {
    case PrefsType::Int:
      return "int";
    case PrefsType::Float:
      return "float";
    case PrefsType::Text:
      return "text";
  }
  return "text";
}

std::optional<PrefsType> ParsePrefsTypeName(std::string_view name) {
  for (PrefsType type : {PrefsType::Int, PrefsType::Float, PrefsType::Text}) {
    if (PrefsTypeName(type) == name) return type;
  }
  return std::nullopt;
}

namespace {
// to_chars without a precision writes the fewest digits that read back to the same float, and adds
// no terminator, hence the use of end.
std::string ShortestFloat(float value) {
  std::array<char, 32> buffer{};
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  if (ec != std::errc()) return "nan";
  return std::string(buffer.data(), end);
}
}  // namespace

std::string FormatPrefsValue(const PrefsValue& value) {
  if (const auto* i = std::get_if<std::int32_t>(&value)) return std::to_string(*i);
  if (const auto* f = std::get_if<float>(&value)) return ShortestFloat(*f);
  return std::get<std::string>(value);
}

double FloatForDisplay(float value) {
  if (!std::isfinite(value)) return static_cast<double>(value);
  // Goes through text: 0.7f becomes "0.7" and is read as the double 0.7, where a plain cast gives
  // 0.699999988079071.
  const std::string text = ShortestFloat(value);
  double result = 0.0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), result);
  if (ec != std::errc() || end != text.data() + text.size()) return static_cast<double>(value);
  return result;
}

}  // namespace engine
