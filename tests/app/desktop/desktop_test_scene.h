/*
 * Each helper creates one object in the caller's world, places or turns it and adds its component,
 * so a test builds its scene by calling them in turn. The camera and mesh helpers return the new
 * component for further changes; it belongs to the world, so the reference must not outlive it.
 */
#pragma once
// Small scenes built in code for the desktop tests: a camera looking along +z at a red enemy box.
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/media/camera.h"
#include "engine/media/light.h"
#include "engine/media/material.h"
#include "engine/media/mesh_renderer.h"

namespace app::desktop::testing {

inline engine::Camera& AddCamera(engine::World& world, engine::Vec3 position, engine::Quat rotation = {}) {
  engine::GameObject& o = world.CreateObject("Main Camera");
  o.transform().SetPosition(position);
  o.transform().SetRotation(rotation);
  auto& camera = o.AddComponent<engine::Camera>();
  camera.isMain = true;
  return camera;
}

inline engine::MeshRenderer& AddMesh(engine::World& world, const char* name, engine::MeshKind kind,
                                     engine::Vec3 position, const engine::Color* color = nullptr,
                                     const char* tag = nullptr) {
  engine::GameObject& o = world.CreateObject(name);
  o.transform().SetPosition(position);
  if (tag != nullptr) o.SetTag(tag);
  auto& mesh = o.AddComponent<engine::MeshRenderer>();
  mesh.mesh = kind;
  // Without a colour no material is set here. With one, each call makes its own material, so
  // changing one mesh's colour leaves the others alone.
  if (color != nullptr) {
    auto material = std::make_shared<engine::Material>();
    material->name = name;
    material->color = *color;
    mesh.SetSharedMaterial(material);
  }
  return mesh;
}

inline void AddSun(engine::World& world) {
  engine::GameObject& o = world.CreateObject("Sun");
  o.transform().SetEulerAngles({50, -30, 0});
  o.AddComponent<engine::Light>().lightType = engine::LightType::Directional;
}

// The enemy's colour in the test scenes.
inline constexpr engine::Color kEnemyRed{0.9f, 0.1f, 0.1f, 1};

}  // namespace app::desktop::testing
