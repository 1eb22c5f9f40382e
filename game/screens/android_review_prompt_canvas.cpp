/*
 * Carries out the prompt's two choices, both of which end in CloseCanvas. Closing deactivates the
 * prompt's object rather than destroying it, and RateApp requests the store page before doing so.
 */
#include "game/screens/android_review_prompt_canvas.h"

#include "engine/core/game_object.h"
#include "engine/services/platform.h"

namespace Torvex {

void AndroidReviewPromptCanvas::RateApp() {
  auto& platform = engine::services::Platform::Get();
  platform.OpenAddress(platform.StorePageAddress());
  CloseCanvas();
}

void AndroidReviewPromptCanvas::CloseCanvas() { gameObject().SetActive(false); }

void AndroidReviewPromptCanvas::Reflect(engine::TypeBuilder<AndroidReviewPromptCanvas>& t) {
  t.Operation("RateApp", &AndroidReviewPromptCanvas::RateApp)
      .Operation("CloseCanvas", &AndroidReviewPromptCanvas::CloseCanvas);
}

}  // namespace Torvex
