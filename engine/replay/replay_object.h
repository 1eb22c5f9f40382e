#pragma once
// Marks an object whose pose the kill-cam records and replays (content: {"type": "ReplayObject"}).
// The marker joins its world's recorder when it wakes and leaves it when it is removed; an object
// that wakes while a shot is being recorded is recorded from that frame on.
#include "engine/core/component.h"

namespace engine {

class ReplayObject : public Component {
 protected:
  void Awake() override;
  void OnDestroy() override;
};

// Makes the replay's component types known to content.
void RegisterReplayTypes();

}  // namespace engine
