/*
 * Enters the media components and records in the global type registry under the names that content
 * writes as "type". Loading content that uses these names relies on this having run first.
 */
#include "engine/media/media_types.h"

#include "engine/core/reflect.h"
#include "engine/media/animator.h"
#include "engine/media/animator_controller.h"
#include "engine/media/audio_source.h"
#include "engine/media/camera.h"
#include "engine/media/environment.h"
#include "engine/media/light.h"
#include "engine/media/material.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/particle_system.h"
#include "engine/media/trail_renderer.h"

namespace engine {

void RegisterMediaTypes() {
  TypeRegistry& types = TypeRegistry::Get();
  // Records are plain data that is not attached to a scene object. ParseMaterial registers
  // Material under this same name, so the two must stay alike.
  types.RegisterRecord<Material>("Material");
  types.RegisterRecord<AnimatorController>("AnimatorController");
  types.RegisterComponent<AudioSource>("AudioSource");
  types.RegisterComponent<Animator>("Animator");
  types.RegisterComponent<ParticleSystem>("ParticleSystem");
  types.RegisterComponent<TrailRenderer>("TrailRenderer");
  types.RegisterComponent<Light>("Light");
  types.RegisterComponent<Renderer>("Renderer");
  // The second template argument names Renderer as the base type, which is registered just before.
  types.RegisterComponent<MeshRenderer, Renderer>("MeshRenderer");
  types.RegisterComponent<Camera>("Camera");
  types.RegisterComponent<Environment>("Environment");
}

}  // namespace engine
