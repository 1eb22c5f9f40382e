#include "game/world/civilian_controller_playback.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/world/world_playback.h"

namespace Torvex {

// When the twin is created: the civilian's animator, as the live civilian takes it.
void CivilianControllerPlayback::Awake() { anim = GetComponentInChildren<engine::Animator>(true); }

// After the live civilian's own animation update. The first test compares with the origin.
void CivilianControllerPlayback::LateUpdate() {
  if (isSurfing) return;
  const float speed =
      ReplayWalkAnimationSpeed(transform().position(), lastPos, stillSeconds, time().unscaledDeltaTime, run);
  if (anim) anim->SetFloat("MoveSpeed", speed);
}

void CivilianControllerPlayback::AttachSurfboard() { AttachBoard(surfboardRef, surfboardParentRef); }

void CivilianControllerPlayback::Reflect(engine::TypeBuilder<CivilianControllerPlayback>& t) {
  t.State("run", &CivilianControllerPlayback::run)
      .State("anim", &CivilianControllerPlayback::anim)
      .State("lastPos", &CivilianControllerPlayback::lastPos)
      .State("stillSeconds", &CivilianControllerPlayback::stillSeconds)
      .State("surfboardRef", &CivilianControllerPlayback::surfboardRef)
      .State("surfboardParentRef", &CivilianControllerPlayback::surfboardParentRef)
      .State("isSurfing", &CivilianControllerPlayback::isSurfing)
      .Operation("AttachSurfboard", &CivilianControllerPlayback::AttachSurfboard);
}

}  // namespace Torvex
