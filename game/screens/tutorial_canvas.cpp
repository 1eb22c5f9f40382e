#include "game/screens/tutorial_canvas.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace Torvex {

void TutorialCanvas::Awake() { instance = this; }

void TutorialCanvas::CloseCanvas() { world().Destroy(gameObject()); }

void TutorialCanvas::Reflect(engine::TypeBuilder<TutorialCanvas>& t) {
  t.Operation("CloseCanvas", &TutorialCanvas::CloseCanvas);
}

}  // namespace Torvex
