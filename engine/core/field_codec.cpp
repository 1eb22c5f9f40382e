/*
 * Reads vectors, rotations and colors from JSON arrays, with the checks and error texts they
 * share. Each Bind fills a local float array through ReadFloats and assigns the field last, so a
 * bad value throws and leaves the field as it was. The component helpers answer from the
 * registered type.
 */
#include "engine/core/field_codec.h"

#include "engine/core/reflect.h"

namespace engine {
namespace detail {

void ThrowType(const char* expected, const nlohmann::json& got) {
  std::string shown = got.dump();
  // At most 40 characters are shown: a dump of 41 becomes its first 37 and three dots.
  if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
  throw ContentError(std::string("expected ") + expected + ", got " + shown);
}

float ReadFloat(const nlohmann::json& j) {
  if (!j.is_number()) ThrowType("a number", j);
  return j.get<float>();
}

std::string ComponentTypeName(const Component& c) { return c.type() ? c.type()->name() : std::string("?"); }

// Climbs from the component's own type through its bases, so a base type's name matches too; with
// no registered type nothing does.
bool ComponentIsNamed(const Component& c, std::string_view typeName) {
  for (const TypeInfo* t = c.type(); t != nullptr; t = t->base()) {
    if (t->name() == typeName) return true;
  }
  return false;
}

namespace {
void ReadFloats(const nlohmann::json& j, float* out, std::size_t minCount, std::size_t maxCount,
                const char* what) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) ThrowType(what, j);
  for (std::size_t i = 0; i < j.size(); ++i) out[i] = ReadFloat(j[i]);
}
}  // namespace
}  // namespace detail

void FieldCodec<Vec2>::Bind(Vec2& v, const nlohmann::json& j, BindContext&) {
  float f[2] = {};
  detail::ReadFloats(j, f, 2, 2, "[x, y]");
  v = {f[0], f[1]};
}

void FieldCodec<Vec3>::Bind(Vec3& v, const nlohmann::json& j, BindContext&) {
  float f[3] = {};
  detail::ReadFloats(j, f, 3, 3, "[x, y, z]");
  v = {f[0], f[1], f[2]};
}

void FieldCodec<Quat>::Bind(Quat& v, const nlohmann::json& j, BindContext&) {
  float f[3] = {};
  detail::ReadFloats(j, f, 3, 3, "Euler degrees [pitch, yaw, roll]");
  v = Quat::Euler(f[0], f[1], f[2]);
}

nlohmann::json FieldCodec<Quat>::Inspect(Quat v) {
  Vec3 e = v.EulerAngles();
  return {e.x, e.y, e.z};
}

void FieldCodec<Color>::Bind(Color& v, const nlohmann::json& j, BindContext&) {
  // Three items leave alpha at 1: [1, 0, 0] binds as {1, 0, 0, 1}.
  float f[4] = {1, 1, 1, 1};
  detail::ReadFloats(j, f, 3, 4, "[r, g, b] or [r, g, b, a]");
  for (float component : f) {
    // Negated so that NaN, which fails both comparisons, is refused too.
    if (!(component >= 0.0f && component <= 1.0f)) detail::ThrowType("[r, g, b, a] with each from 0 to 1", j);
  }
  v = {f[0], f[1], f[2], f[3]};
}

}  // namespace engine
