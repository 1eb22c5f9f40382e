#pragma once
// How each kind of field reads from content JSON and shows in `inspect`.
//   numbers, bools, texts      as JSON values
//   Vec2/Vec3/Color            [x, y(, z)] / [r, g, b(, a)]
//   Quat                       Euler degrees [pitch, yaw, roll] (inspect shows the same)
//   lists                      JSON arrays
//   Ref<GameObject>            {"ref": "Path/To/Object"}; inspect shows the object's active flag
//   Ref<SomeComponent>         {"ref": "Path", "component": "Type"}; inspect shows the component's
//                              InspectValue (a text's string, an image's fill, else the active flag)
//   std::shared_ptr<Resource>  {"template": ...}, {"asset": ...}, {"clip": ...}: a loaded resource
//   enums                      their number
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/content_error.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

// Resolves references while content is bound. The scene loader implements it; it throws
// ContentError for anything that cannot be found.
class BindContext {
 public:
  virtual ~BindContext() = default;
  virtual GameObject* ResolveObject(const nlohmann::json& reference) = 0;
  // `kind` is the resource's key ("template", "asset", "clip", ...).
  virtual std::shared_ptr<void> ResolveResource(std::string_view kind, const nlohmann::json& reference,
                                                const std::type_info& type) = 0;
};

// For values that cannot hold references (operation arguments).
class NullBindContext final : public BindContext {
 public:
  GameObject* ResolveObject(const nlohmann::json&) override {
    throw ContentError("references are not allowed here");
  }
  std::shared_ptr<void> ResolveResource(std::string_view, const nlohmann::json&,
                                        const std::type_info&) override {
    throw ContentError("resources are not allowed here");
  }
};

// A resource type declares `static constexpr std::string_view kResourceKind = "clip";`.
template <typename T>
concept Resource = requires {
  T::kResourceKind;
};

template <typename T>
struct FieldCodec;

namespace detail {
[[noreturn]] void ThrowType(const char* expected, const nlohmann::json& got);
float ReadFloat(const nlohmann::json& json);
}  // namespace detail

template <>
struct FieldCodec<bool> {
  static void Bind(bool& v, const nlohmann::json& j, BindContext&) {
    if (j.is_boolean()) {
      v = j.get<bool>();
    } else if (j.is_number_integer() && (j == 0 || j == 1)) {  // compared as numbers, never cut to an int
      v = j == 1;
    } else {
      detail::ThrowType("true or false", j);
    }
  }
  static nlohmann::json Inspect(bool v) { return v; }
};

template <typename T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct FieldCodec<T> {
  // A value outside T's range is an error, never wrapped: 4294967297 is not 1.
  static void Bind(T& v, const nlohmann::json& j, BindContext&) {
    using Limits = std::numeric_limits<T>;
    if (j.is_number_unsigned()) {
      const auto u = j.get<std::uint64_t>();
      if (u <= static_cast<std::uint64_t>(Limits::max())) {
        v = static_cast<T>(u);
        return;
      }
    } else if (j.is_number_integer()) {
      const auto i = j.get<std::int64_t>();
      if (std::is_signed_v<T>
              ? i >= static_cast<std::int64_t>(Limits::min()) && i <= static_cast<std::int64_t>(Limits::max())
              : i >= 0 && static_cast<std::uint64_t>(i) <= static_cast<std::uint64_t>(Limits::max())) {
        v = static_cast<T>(i);
        return;
      }
    } else if (j.is_number_float()) {
      // Whole and inside the range; the bounds are powers of two, so they are exact as doubles.
      const double d = j.get<double>();
      const double above = std::ldexp(1.0, Limits::digits);
      const double below = std::is_signed_v<T> ? -above : 0.0;
      if (d >= below && d < above && d == std::trunc(d)) {
        v = static_cast<T>(d);
        return;
      }
    }
    const bool whole =
        j.is_number_integer() || (j.is_number_float() && j.get<double>() == std::trunc(j.get<double>()));
    if (!whole) detail::ThrowType("a whole number", j);
    detail::ThrowType(
        ("a whole number from " + std::to_string(Limits::min()) + " to " + std::to_string(Limits::max()))
            .c_str(),
        j);
  }
  static nlohmann::json Inspect(T v) { return v; }
};

template <typename T>
requires std::is_floating_point_v<T>
struct FieldCodec<T> {
  static void Bind(T& v, const nlohmann::json& j, BindContext&) { v = static_cast<T>(detail::ReadFloat(j)); }
  static nlohmann::json Inspect(T v) { return v; }
};

template <typename T>
requires std::is_enum_v<T>
struct FieldCodec<T> {
  static void Bind(T& v, const nlohmann::json& j, BindContext&) {
    if (!j.is_number_integer()) detail::ThrowType("a whole number", j);
    v = static_cast<T>(j.get<std::underlying_type_t<T>>());
  }
  static nlohmann::json Inspect(T v) { return static_cast<std::underlying_type_t<T>>(v); }
};

template <>
struct FieldCodec<std::string> {
  static void Bind(std::string& v, const nlohmann::json& j, BindContext&) {
    if (!j.is_string()) detail::ThrowType("a text", j);
    v = j.get<std::string>();
  }
  static nlohmann::json Inspect(const std::string& v) { return v; }
};

template <>
struct FieldCodec<Vec2> {
  static void Bind(Vec2& v, const nlohmann::json& j, BindContext&);
  static nlohmann::json Inspect(Vec2 v) { return {v.x, v.y}; }
};
template <>
struct FieldCodec<Vec3> {
  static void Bind(Vec3& v, const nlohmann::json& j, BindContext&);
  static nlohmann::json Inspect(Vec3 v) { return {v.x, v.y, v.z}; }
};
template <>
struct FieldCodec<Quat> {
  static void Bind(Quat& v, const nlohmann::json& j, BindContext&);
  static nlohmann::json Inspect(Quat v);
};
template <>
struct FieldCodec<Color> {
  static void Bind(Color& v, const nlohmann::json& j, BindContext&);
  static nlohmann::json Inspect(Color v) { return {v.r, v.g, v.b, v.a}; }
};

template <typename T>
struct FieldCodec<std::vector<T>> {
  static void Bind(std::vector<T>& v, const nlohmann::json& j, BindContext& context) {
    if (!j.is_array()) detail::ThrowType("a list", j);
    std::vector<T> out(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      try {
        FieldCodec<T>::Bind(out[i], j[i], context);
      } catch (const ContentError& e) {
        throw ContentError("", "", "", "item " + std::to_string(i) + ": " + e.message());
      }
    }
    v = std::move(out);
  }
  static nlohmann::json Inspect(const std::vector<T>& v) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& item : v) out.push_back(FieldCodec<T>::Inspect(item));
    return out;
  }
};

template <>
struct FieldCodec<Ref<GameObject>> {
  static void Bind(Ref<GameObject>& v, const nlohmann::json& j, BindContext& context) {
    v = j.is_null() ? nullptr : context.ResolveObject(j);
  }
  static nlohmann::json Inspect(const Ref<GameObject>& v) {
    return v ? nlohmann::json(v->activeSelf()) : nlohmann::json(nullptr);
  }
};

namespace detail {
// The component of `object` named by the reference's "component" key (or the first of type T).
template <typename T>
T* PickComponent(GameObject& object, const nlohmann::json& reference);
}  // namespace detail

template <typename T>
requires std::is_base_of_v<Component, T>
struct FieldCodec<Ref<T>> {
  static void Bind(Ref<T>& v, const nlohmann::json& j, BindContext& context) {
    if (j.is_null()) {
      v = nullptr;
      return;
    }
    GameObject* object = context.ResolveObject(j);
    v = object ? detail::PickComponent<T>(*object, j) : nullptr;
  }
  static nlohmann::json Inspect(const Ref<T>& v) {
    return v ? static_cast<const Component*>(v.Get())->InspectValue() : nlohmann::json(nullptr);
  }
};

template <typename T>
requires Resource<std::remove_const_t<T>>
struct FieldCodec<std::shared_ptr<T>> {
  using R = std::remove_const_t<T>;
  static void Bind(std::shared_ptr<T>& v, const nlohmann::json& j, BindContext& context) {
    if (j.is_null()) {
      v = nullptr;
      return;
    }
    v = std::static_pointer_cast<R>(context.ResolveResource(R::kResourceKind, j, typeid(R)));
  }
  static nlohmann::json Inspect(const std::shared_ptr<T>& v) {
    if (!v) return nullptr;
    if constexpr (requires { v->ResourceName(); }) {
      return v->ResourceName();
    } else {
      return true;
    }
  }
};

namespace detail {
std::string ComponentTypeName(const Component& c);
bool ComponentIsNamed(const Component& c, std::string_view typeName);

template <typename T>
T* PickComponent(GameObject& object, const nlohmann::json& reference) {
  if (reference.is_object() && reference.contains("component")) {
    const auto& name = reference["component"];
    if (!name.is_string()) ThrowType("a component type name", name);
    for (const auto& c : object.components()) {
      if (ComponentIsNamed(*c, name.get<std::string>())) {
        if (auto* typed = ComponentCast<T>(c.get())) return typed;
        throw ContentError("component '" + name.get<std::string>() + "' on '" + object.name() +
                           "' is not of the field's type");
      }
    }
    throw ContentError("object '" + object.Path() + "' has no component '" + name.get<std::string>() + "'");
  }
  if (T* found = object.GetComponent<T>()) return found;
  throw ContentError("object '" + object.Path() + "' has no component of the field's type");
}
}  // namespace detail

}  // namespace engine
