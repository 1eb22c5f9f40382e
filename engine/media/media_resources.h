#pragma once
// The media module's resource kinds for content references:
//   {"clip": "audio/slowmo_fire.wav"}           an AudioClip (WAV file)
//   {"material": "materials/enemy.json"}        a Material file; or inline {"color": [r, g, b, a]}, or
//                                               {"asset": "data/..."} of type "Material"
//   {"controller": "animation/enemy.json"}      an AnimatorController file; or {"asset": "data/..."}
//                                               of type "AnimatorController"
//   {"mesh": "meshes/head.glb"}                 a MeshAsset (glTF binary); a MeshRenderer's "mesh"
//                                               text with a .glb path makes this reference
// Paths are relative to content/ and keep their extension. Files are loaded once per content folder
// and shared; an inline material is a new one for each reference.
//
// Part of the torvex_media_content library (media plus the scene layer's resource registry).
namespace engine {

// Registers the loaders with ResourceRegistry (again: replaces them). Call once at start-up,
// beside RegisterMediaTypes().
void RegisterMediaResourceLoaders();

}  // namespace engine
