/*
 * Turns an optional JSON argument into a call of Die, reading all of it first so that a malformed
 * one throws before the target is touched.
 */
#include "game/world/die_argument.h"

#include <nlohmann/json.hpp>

#include "engine/core/content_error.h"
#include "engine/core/field_codec.h"

namespace Torvex {

void DieFromArgument(ICanDie& target, const nlohmann::json& argument) {
  engine::Vec3 dir{};
  float magnitude = 0;
  // Both keys are optional: {"magnitude": 5} keeps dir at zero, and null keeps both at zero.
  if (!argument.is_null()) {
    if (!argument.is_object())
      throw engine::ContentError("Die: expected {\"dir\": [x, y, z], \"magnitude\": m}");
    engine::NullBindContext context;
    try {
      if (argument.contains("dir")) engine::FieldCodec<engine::Vec3>::Bind(dir, argument.at("dir"), context);
      if (argument.contains("magnitude"))
        engine::FieldCodec<float>::Bind(magnitude, argument.at("magnitude"), context);
    } catch (const engine::ContentError& e) {
      throw engine::ContentError("Die: " + e.message());
    }
  }
  target.Die(dir, magnitude);
}

}  // namespace Torvex
