#pragma once
// A civilian's kill-cam twin: it animates the replayed walk and puts a surfer's board back. It has no
// death: once the level is won a civilian does not fall, in the replay either.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/media/animator.h"
#include "game/world/world_playback.h"

namespace Torvex {

class CivilianControllerPlayback final : public engine::Component {
 public:
  // --- handed over by CivilianController at onPlayBack ---
  bool run = false;  // the civilian's runOnStart: walk animation at run value
  engine::Ref<engine::GameObject> surfboardRef;
  engine::Ref<engine::GameObject> surfboardParentRef;
  bool isSurfing = false;

  // --- taken when the twin is created ---
  engine::Ref<engine::Animator> anim;

  // --- run-time state ---
  engine::Vec3 lastPos{};  // starts at the origin
  // Real seconds since that position changed; starts as if long still.
  float stillSeconds = kReplayStillSecondsBeforeRest;

  void AttachSurfboard();

  static void Reflect(engine::TypeBuilder<CivilianControllerPlayback>& t);

 protected:
  void Awake() override;
  void LateUpdate() override;
};

}  // namespace Torvex
