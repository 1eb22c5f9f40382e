#pragma once
// Registers the physics components for content and inspection: Rigidbody, Collider (the base, so
// references can name it), BoxCollider, SphereCollider, CapsuleCollider, Joint (the base),
// HingeJoint and CharacterJoint. Safe to call more than once.
namespace engine {

void RegisterPhysicsTypes();

}  // namespace engine
