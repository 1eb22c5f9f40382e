#pragma once
// The content field "enabled" of a component: `{"type": "BoxCollider", "enabled": false}` switches the
// component itself off (Component::SetEnabled), and `inspect` reads the component's live flag, so
// content, game code and scenarios all see one switch.
//
// The scene builder binds fields after it has attached the component to its object, and the switch
// applies at once. A value bound before that (a component not yet on an object) is kept and applied
// by the owner's Awake through ApplyPending().
#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"

namespace engine {

class EnabledSwitch {
 public:
  explicit EnabledSwitch(Component& owner) : owner_(owner) {}
  EnabledSwitch(const EnabledSwitch&) = delete;
  EnabledSwitch& operator=(const EnabledSwitch&) = delete;

  void Set(bool enabled) {
    if (owner_.type() != nullptr) {  // attached to an object (the world sets the type on attach)
      owner_.SetEnabled(enabled);
      hasPending_ = false;
    } else {
      pending_ = enabled;
      hasPending_ = true;
    }
  }
  bool Get() const { return hasPending_ ? pending_ : owner_.enabled(); }
  void ApplyPending() {
    if (!hasPending_) return;
    hasPending_ = false;
    owner_.SetEnabled(pending_);
  }

 private:
  Component& owner_;
  bool pending_ = true;
  bool hasPending_ = false;
};

template <>
struct FieldCodec<EnabledSwitch> {
  static void Bind(EnabledSwitch& v, const nlohmann::json& j, BindContext& context) {
    bool enabled = true;
    FieldCodec<bool>::Bind(enabled, j, context);
    v.Set(enabled);
  }
  static nlohmann::json Inspect(const EnabledSwitch& v) { return v.Get(); }
};

}  // namespace engine
