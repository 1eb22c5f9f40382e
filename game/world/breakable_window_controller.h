#pragma once
// A breakable window: two panes in one place. `normalWindow` shatters in live play when the bullet
// goes through it (the pane's own BreakableGlass does that); for the kill-cam it is hidden and the
// whole `replayWindow` shown, so the replayed bullet shatters the glass again at the same moment.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"

namespace Torvex {

class BreakableWindowController final : public engine::Component {
 public:
  // --- level design data ---
  engine::Ref<engine::GameObject> normalWindow;
  engine::Ref<engine::GameObject> replayWindow;  // hidden until the kill-cam

  void OnPlayBack();

  static void Reflect(engine::TypeBuilder<BreakableWindowController>& t);

 protected:
  void Start() override;

 private:
  engine::Connections connections_;
};

}  // namespace Torvex
