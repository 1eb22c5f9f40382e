/*
 * Turns text into a finite float or nothing: blanks are trimmed, one leading plus is dropped, and
 * the parser must then consume everything left.
 */
#include "game/services/remote_number.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace Torvex {

std::optional<float> ParseRemoteNumber(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return std::nullopt;
  const auto last = text.find_last_not_of(" \t\r\n");
  text = text.substr(first, last - first + 1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  float value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing stops at the first unusable character, so "1.5x" leaves `end` on the x and gives no
  // number.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace Torvex
