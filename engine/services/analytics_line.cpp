#include "engine/services/analytics_line.h"

#include <array>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <system_error>
#include <variant>

namespace engine::services {
namespace {

constexpr std::size_t kMostFields = 16;

// Text the JSON form shows as it is: printable ASCII without quote or backslash.
bool Plain(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7f || c == '"' || c == '\\') return false;
  }
  return true;
}

void AppendText(std::string& into, std::string_view text) {
  into += '"';
  into += text;
  into += '"';
}

// The number as the JSON library dumps it (its own shortest form, "null" when not finite), without
// the allocations of a dump.
void AppendNumber(std::string& into, double value) {
  if (!std::isfinite(value)) {
    into += "null";
    return;
  }
  char digits[64];
  const char* end = nlohmann::detail::to_chars(digits, digits + sizeof digits, value);
  into.append(digits, static_cast<std::size_t>(end - digits));
}

void AppendInt(std::string& into, int value) {
  char digits[16];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  into.append(digits, error == std::errc() ? static_cast<std::size_t>(end - digits) : 0);
}

}  // namespace

bool WriteEventLine(std::string& into, std::string_view name, std::optional<float> value,
                    std::span<const AnalyticsField> params) {
  if (params.size() > kMostFields || !Plain(name)) return false;
  // The record's params are an object: keys in byte order, a key given twice keeps its last value.
  std::array<const AnalyticsField*, kMostFields> sorted{};
  std::size_t count = 0;
  for (const AnalyticsField& field : params) {
    if (!Plain(field.key)) return false;
    if (const auto* text = std::get_if<std::string_view>(&field.value); text != nullptr && !Plain(*text))
      return false;
    std::size_t at = 0;
    while (at < count && sorted[at]->key < field.key) ++at;
    if (at < count && sorted[at]->key == field.key) {
      sorted[at] = &field;
      continue;
    }
    for (std::size_t i = count; i > at; --i) sorted[i] = sorted[i - 1];
    sorted[at] = &field;
    ++count;
  }

  into.clear();
  into += "{\"name\":";
  AppendText(into, name);
  into += ",\"params\":{";
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) into += ',';
    AppendText(into, sorted[i]->key);
    into += ':';
    std::visit(
        [&into](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, float>) {
            AppendNumber(into, FloatForJson(v));
          } else if constexpr (std::is_same_v<T, std::string_view>) {
            AppendText(into, v);
          } else {
            AppendInt(into, v);
          }
        },
        sorted[i]->value);
  }
  into += "},\"value\":";
  if (value) {
    AppendNumber(into, FloatForJson(*value));
  } else {
    into += "null";
  }
  into += '}';
  return true;
}

}  // namespace engine::services
