/*
 * Collects a character's bodies and colliders once, in Awake, and then flips them between two
 * opposite states. EnableRagdoll and DisableRagdoll mirror each other line by line, so a part
 * added to one needs its counterpart in the other. Both test each reference before using it, so a
 * character without an animator, main body or main collider still switches the rest.
 */
#include "game/world/ragdoll_controller.h"

#include "engine/core/game_object.h"

namespace Torvex {

void RagdollController::Awake() {
  // Leaves before anything is assigned, so references set by hand stay as they are.
  if (manualSetup) return;
  anim = GetComponent<engine::Animator>();
  mainRb = GetComponent<engine::Rigidbody>();
  // Both lists are emptied first: entries they already held are replaced, not added to.
  ragdollRbs.clear();
  for (engine::Rigidbody* body : gameObject().GetComponentsInChildren<engine::Rigidbody>())
    ragdollRbs.emplace_back(body);
  ragdollCols.clear();
  for (engine::Collider* collider : gameObject().GetComponentsInChildren<engine::Collider>()) {
    ragdollCols.emplace_back(collider);
  }
  // An empty list has no front element, hence the test.
  mainRagdollRB = ragdollRbs.empty() ? nullptr : ragdollRbs.front();
  mainCol = ragdollCols.empty() ? nullptr : ragdollCols.front();
}

void RagdollController::EnableRagdoll() {
  if (mainCol) mainCol->SetEnabled(false);
  if (anim) anim->SetEnabled(false);
  if (mainRb) {
    mainRb->SetKinematic(true);
    mainRb->SetUseGravity(false);
  }
  // Limbs take over the motion only after the animator is off.
  for (const auto& body : ragdollRbs) {
    if (body) body->SetKinematic(false);
  }
  for (const auto& collider : ragdollCols) {
    if (collider) collider->SetEnabled(true);
  }
}

void RagdollController::DisableRagdoll() {
  if (mainCol) mainCol->SetEnabled(true);
  if (anim) anim->SetEnabled(true);
  if (mainRb) {
    mainRb->SetKinematic(false);
    mainRb->SetUseGravity(true);
  }
  for (const auto& body : ragdollRbs) {
    if (body) body->SetKinematic(true);
  }
  for (const auto& collider : ragdollCols) {
    if (collider) collider->SetEnabled(false);
  }
}

void RagdollController::Reflect(engine::TypeBuilder<RagdollController>& t) {
  t.Field("manualSetup", &RagdollController::manualSetup)
      .Field("anim", &RagdollController::anim)
      .Field("ragdollRbs", &RagdollController::ragdollRbs)
      .Field("ragdollCols", &RagdollController::ragdollCols)
      .Field("mainRb", &RagdollController::mainRb)
      .Field("mainRagdollRB", &RagdollController::mainRagdollRB)
      .Field("mainCol", &RagdollController::mainCol)
      .Operation("EnableRagdoll", &RagdollController::EnableRagdoll)
      .Operation("DisableRagdoll", &RagdollController::DisableRagdoll);
}

}  // namespace Torvex
