/*
 * Puts the physics components into the shared type registry, pairing each class with its direct
 * base and with a name equal to the class name. The pairs form two small trees below Component,
 * under Collider and Joint, with Rigidbody on its own.
 */
#include "engine/physics/physics_types.h"

#include "engine/core/reflect.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"

namespace engine {

void RegisterPhysicsTypes() {
  TypeRegistry& registry = TypeRegistry::Get();
  registry.RegisterComponent<Rigidbody, Component>("Rigidbody");
  // Bases first: a derived type finds its base when it registers.
  registry.RegisterComponent<Collider, Component>("Collider");
  registry.RegisterComponent<BoxCollider, Collider>("BoxCollider");
  registry.RegisterComponent<SphereCollider, Collider>("SphereCollider");
  registry.RegisterComponent<CapsuleCollider, Collider>("CapsuleCollider");
  registry.RegisterComponent<Joint, Component>("Joint");
  registry.RegisterComponent<HingeJoint, Joint>("HingeJoint");
  registry.RegisterComponent<CharacterJoint, Joint>("CharacterJoint");
}

}  // namespace engine
