/*
 * Translates ground patterns to and from their content names and binds the environment's look to
 * content fields. Both directions search one table, so a name that is written can be read back.
 */
#include "engine/media/environment.h"

#include <array>
#include <string>
#include <utility>

#include "engine/core/content_error.h"
#include "engine/media/media_reflect.h"

namespace engine {
namespace {

// A new pattern needs a row here and a larger array size; the error text in Reflect lists the
// names separately.
constexpr std::array<std::pair<GroundPattern, std::string_view>, 4> kPatternNames{{
    {GroundPattern::Plain, "plain"},
    {GroundPattern::Pavement, "pavement"},
    {GroundPattern::Sand, "sand"},
    {GroundPattern::Snow, "snow"},
}};

}  // namespace

// A value without a row falls back to "plain" instead of failing.
std::string_view GroundPatternName(GroundPattern pattern) {
  for (const auto& [p, name] : kPatternNames) {
    if (p == pattern) return name;
  }
  return "plain";
}

// The match is exact, including case, and `out` is left untouched when nothing matches.
bool ParseGroundPattern(std::string_view name, GroundPattern& out) {
  for (const auto& [p, n] : kPatternNames) {
    if (n == name) {
      out = p;
      return true;
    }
  }
  return false;
}

void Environment::Reflect(TypeBuilder<Environment>& t) {
  t.Field("skyColor", &Environment::skyColor)
      .Field("horizonColor", &Environment::horizonColor)
      .Field("groundColor", &Environment::groundColor)
      .Field("groundDetailColor", &Environment::groundDetailColor)
      .Accessor(
          "groundPattern",
          [](const Environment& e) { return std::string(GroundPatternName(e.groundPattern)); },
          [](Environment& e, const std::string& name) {
            // Parses straight into the field; an unknown name therefore keeps the old pattern when
            // the error is thrown.
            if (!ParseGroundPattern(name, e.groundPattern)) {
              throw ContentError("unknown ground pattern \"" + name +
                                 "\" (expected plain, pavement, sand or snow)");
            }
          })
      .Field("fogDistance", &Environment::fogDistance)
      .Field("groundWidth", &Environment::groundWidth);
  media_detail::ReflectEnabled(t);
}

}  // namespace engine
