#pragma once
// Makes the media module's component and asset types known to content: AudioSource, Animator,
// ParticleSystem, TrailRenderer, Light, Renderer, MeshRenderer, Camera, and the records Material and
// AnimatorController (so data assets may hold them).
namespace engine {

void RegisterMediaTypes();

}  // namespace engine
