#include "engine/replay/replay_object.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/replay/replay_recorder.h"

namespace engine {

void ReplayObject::Awake() { ReplayRecorder::For(world()).Register(gameObject()); }

void ReplayObject::OnDestroy() {
  // Never adds the recorder: a world being torn down has no use for a new one.
  if (auto* recorder = world().GetModule<ReplayRecorder>()) recorder->Unregister(gameObject());
}

void RegisterReplayTypes() { TypeRegistry::Get().RegisterComponent<ReplayObject>("ReplayObject"); }

}  // namespace engine
