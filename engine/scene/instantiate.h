#pragma once
// Copies of a template, built fresh from its JSON: every object, component and field as the template
// says, and references inside the template pointing at the copy's own objects. The copy is fully
// bound before its components wake (Awake, OnEnable run before Instantiate returns; Start at the
// next frame's beginning).
//
// The copy belongs to the active scene and goes with it, unless it is placed under an object kept
// across loads. Each call emits the trace record {"kind": "spawn", "template": PATH, "object": NAME}
// (templates placed in a scene file are part of the scene and emit none).
// A template with a content error builds nothing and throws ContentError.
#include "engine/core/math.h"

namespace engine {

class GameObject;
class World;
struct Template;

// In the world of `parent`, else World::Current(). Without a pose the root keeps the template's own
// position, rotation and scale, relative to `parent`; with one, `position` and `rotation` are world
// values.
GameObject& Instantiate(const Template& tmpl, GameObject* parent = nullptr);
GameObject& Instantiate(const Template& tmpl, Vec3 position, Quat rotation, GameObject* parent = nullptr);

// The same in a given world.
GameObject& Instantiate(World& world, const Template& tmpl, GameObject* parent = nullptr);
GameObject& Instantiate(World& world, const Template& tmpl, Vec3 position, Quat rotation,
                        GameObject* parent = nullptr);

}  // namespace engine
