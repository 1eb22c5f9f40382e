#pragma once
// A golden key carried by an enemy (on the enemy or on its key below it): killing the carrier adds one to the
// saved key count and the key vanishes from the enemy. After a win with at least one key the level flow opens
// the golden chest.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"

namespace Torvex {

class GoldenKeyHandler final : public engine::Component {
 public:
  // --- level design data ---
  engine::Ref<engine::GameObject> goldenKey;  // the key model the enemy carries
  bool hasKey = true;

  void SetKey();

  static void Reflect(engine::TypeBuilder<GoldenKeyHandler>& t);

 protected:
  void Start() override;

 private:
  void OnCarrierDeath();
  engine::Connection death_;
};

}  // namespace Torvex
