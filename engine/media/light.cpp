/*
 * Binds a light's settings and its on/off switch to content fields through the shared reflection
 * helper.
 */
#include "engine/media/light.h"

#include "engine/media/media_reflect.h"

namespace engine {

void Light::Reflect(TypeBuilder<Light>& t) {
  t.Field("lightType", &Light::lightType)
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range);
  media_detail::ReflectEnabled(t);
}

}  // namespace engine
