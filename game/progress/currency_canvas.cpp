#include "game/progress/currency_canvas.h"

#include <cmath>

#include "engine/ui/text.h"
#include "game/progress/currency_manager.h"
#include "game/progress/number_converter.h"
#include "game/progress/operation_argument.h"
#include "game/progress/save_manager.h"

namespace Torvex {
namespace {

constexpr int kStepsPerLevelEarnings = 5;
constexpr float kStepSeconds = 0.01f;

}  // namespace

void CurrencyCanvas::Awake() {
  instance = this;
  InitializeCoinDisplay();
}

void CurrencyCanvas::InitializeCoinDisplay() { Show(SaveManager::Coins()); }

void CurrencyCanvas::UpdateCoinDisplay(float prevCount, float currentCount) {
  StartSequence(AddCoinsCo(prevCount, currentCount));
}

engine::Sequence CurrencyCanvas::AddCoinsCo(float prevCount, float currentCount) {
  // The step is a fifth of the level's earnings so far, not of this change.
  const CurrencyManager* manager = CurrencyManager::instance.Get();
  const float step = manager != nullptr ? manager->coinsToAdd / kStepsPerLevelEarnings : 0.0f;
  float shown = prevCount;
  // With nothing earned yet the step would never reach the target: show the balance at once.
  if (step > 0 && std::isfinite(step)) {
    while (shown < currentCount) {
      const float next = shown + step;
      if (!(next > shown)) break;  // a step too small to move a large balance would never arrive
      shown = next;
      Show(shown);
      co_await engine::WaitSeconds{kStepSeconds};
    }
  }
  Show(SaveManager::Coins());
}

void CurrencyCanvas::Show(float amount) {
  if (engine::Text* display = coinDisplay.Get()) display->text = NumberConverter::Convert(amount);
}

void CurrencyCanvas::Reflect(engine::TypeBuilder<CurrencyCanvas>& type) {
  type.Field("coinDisplay", &CurrencyCanvas::coinDisplay)
      .Operation("InitializeCoinDisplay", &CurrencyCanvas::InitializeCoinDisplay)
      // The argument is [prevCount, currentCount].
      .OperationFn("UpdateCoinDisplay", [](CurrencyCanvas& canvas, const nlohmann::json& arg) {
        const auto [prevCount, currentCount] = CountsArgument(arg, "UpdateCoinDisplay");
        canvas.UpdateCoinDisplay(prevCount, currentCount);
      });
}

}  // namespace Torvex
