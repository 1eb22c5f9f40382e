#pragma once
// The always-visible coin counter. It shows the balance in the short number format and, after the
// balance has grown, counts up to it in steps of a fifth of the level's earnings so far, one step
// per 0.01 s of scaled time, ending on the stored balance.
//
// Consequences the screens rely on: a decrease (spending) shows the new balance at once; crediting
// exactly the level's earnings takes five steps; the last step may overshoot its target for one
// wait before the stored balance replaces it. Several count-ups may run at once (a credit and a
// multiplier credit); each ends on the stored balance, so the last to end leaves the right number.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/core/sequence.h"

namespace engine {
class Text;
}

namespace Torvex {

class CurrencyCanvas final : public engine::Component {
 public:
  // The live counter, set when it wakes; absent once it is removed.
  static inline engine::Ref<CurrencyCanvas> instance;

  engine::Ref<engine::Text> coinDisplay;  // the counter's text

  // Shows the stored balance; done when the counter first becomes active.
  void InitializeCoinDisplay();
  // Counts up from prevCount to currentCount (the entry CurrencyManager::AddCoins uses).
  void UpdateCoinDisplay(float prevCount, float currentCount);

  static void Reflect(engine::TypeBuilder<CurrencyCanvas>& type);

 protected:
  void Awake() override;

 private:
  engine::Sequence AddCoinsCo(float prevCount, float currentCount);
  void Show(float amount);
};

}  // namespace Torvex
