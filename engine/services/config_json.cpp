/*
 * Checks JSON values for the configuration parsers and converts them to plain types. Each reader
 * tests the kind before calling get, so a mismatch surfaces as a ServiceConfigError carrying the
 * dotted path rather than as the JSON library's own exception. Failures all go through Fail, which
 * does not return, so the code after a check can rely on it.
 */
#include "engine/services/config_json.h"

#include <cmath>

#include "engine/services/service_config_error.h"

namespace engine::services::detail {

void Fail(std::string_view path, std::string_view problem) {
  throw ServiceConfigError(std::string(path) + ": " + std::string(problem));
}

// An empty parent stands for the top level and adds no dot: "geo" and "status" give "geo.status",
// "" and "geo" give "geo".
std::string KeyPath(std::string_view parent, std::string_view key) {
  if (parent.empty()) return std::string(key);
  return std::string(parent) + "." + std::string(key);
}

const char* KindOf(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::object:
      return "an object";
    case nlohmann::json::value_t::array:
      return "a list";
    case nlohmann::json::value_t::string:
      return "text";
    case nlohmann::json::value_t::boolean:
      return "true/false";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
      return "a number";
    default:
      return "an unreadable value";
  }
}

void RequireObject(const nlohmann::json& value, std::string_view path) {
  if (!value.is_object()) Fail(path, std::string("expected an object, got ") + KindOf(value));
}

// Stops at the first key that is not in `known`, and lists the accepted ones in the message so
// that a misspelt key can be corrected from it.
void RejectUnknownKeys(const nlohmann::json& object, std::string_view path,
                       std::initializer_list<std::string_view> known) {
  for (const auto& [key, unused] : object.items()) {
    bool isKnown = false;
    for (std::string_view name : known) isKnown = isKnown || key == name;
    if (isKnown) continue;
    std::string list;
    for (std::string_view name : known) list += (list.empty() ? "\"" : ", \"") + std::string(name) + "\"";
    Fail(KeyPath(path, key), "unknown key (known keys: " + list + ")");
  }
}

bool ReadBool(const nlohmann::json& value, std::string_view path) {
  if (!value.is_boolean()) Fail(path, std::string("expected true or false, got ") + KindOf(value));
  return value.get<bool>();
}

double ReadNumber(const nlohmann::json& value, std::string_view path) {
  if (!value.is_number()) Fail(path, std::string("expected a number, got ") + KindOf(value));
  return value.get<double>();
}

long long ReadInteger(const nlohmann::json& value, std::string_view path) {
  // True for signed and unsigned integers alike; only numbers held as floating point go on to the
  // next test.
  if (value.is_number_integer()) return value.get<long long>();
  if (value.is_number_float()) {
    const double number = value.get<double>();
    // A float with no fraction counts as whole: 3.0 gives 3, while 2.5 fails. Below 1e15 a double
    // still holds every whole number exactly, so the cast loses nothing.
    if (std::floor(number) == number && std::abs(number) < 1e15) return static_cast<long long>(number);
    Fail(path, "expected a whole number, got " + value.dump());
  }
  Fail(path, std::string("expected a whole number, got ") + KindOf(value));
}

std::string ReadText(const nlohmann::json& value, std::string_view path) {
  if (!value.is_string()) Fail(path, std::string("expected text, got ") + KindOf(value));
  return value.get<std::string>();
}

}  // namespace engine::services::detail
