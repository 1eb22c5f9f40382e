#pragma once
// Reflection pieces shared by the media components.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace engine::media_detail {

// The component's own on/off switch as the content field "enabled".
template <typename T>
void ReflectEnabled(TypeBuilder<T>& t) {
  t.Accessor(
      "enabled", [](const T& c) { return c.enabled(); }, [](T& c, bool on) { c.SetEnabled(on); });
}

}  // namespace engine::media_detail
