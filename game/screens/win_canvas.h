#pragma once
// The win screen that closes a won level. When it opens it credits the level's coins and counts them
// up, shows the body-shot and head-shot counts, moves the bar toward a free random bullet skin
// (opening the random skin unlock screen when it is full), offers a rewarded video that multiplies the
// level's coins, throws confetti, asks once for a store review (after level 2), and after 2.5 s of
// real time shows the Next button that loads the next level.
//
// The coins are credited when the screen opens, not on Next: quitting here keeps them. The video pays
// at most once (its button hides when it has paid); without an ad manager, or with no video ready, the
// button does nothing.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/core/sequence.h"
#include "engine/scene/template.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/services/rewarded_offer.h"

namespace Torvex {

class WinCanvas : public engine::Component {
 public:
  static inline engine::Ref<WinCanvas> instance;

  // The delay of the Next button in real seconds.
  static constexpr float kNextButtonDelay = 2.5f;

  // --- level design data (the screen's template) ---
  engine::Ref<engine::GameObject> content;          // the main panel; hidden under the unlock screen
  engine::Ref<engine::GameObject> randomUnlockRef;  // the random-skin group; hidden once all are owned
  engine::Ref<engine::GameObject> nextButton;       // hidden in the template
  engine::Ref<engine::Text> levelDisplay;           // "LEVEL 4"
  std::vector<std::shared_ptr<const engine::Template>> confettis;
  engine::Vec3 confettiSpawnPoint{};                // local to the main camera
  engine::Ref<engine::Text> coinDisplay;            // "+40"
  engine::Ref<engine::Text> enemyBodyCountDisplay;  // "x3"
  engine::Ref<engine::Text> enemyHeadCountDisplay;  // "x2"
  engine::Ref<engine::GameObject> coinMultiplierButtonRef;
  engine::Ref<engine::Image> randomSkinProgressBar;  // fill 0–1
  engine::Ref<engine::Text> randomSkinProgressText;  // "75%"
  engine::Ref<engine::Text> multipleCoinDisplay;     // what the video pays in total
  std::shared_ptr<const engine::Template> randomSkinUnlockCanvas;
  engine::Ref<engine::Image> enemyIconHead;
  engine::Ref<engine::Image> enemyIconBody;
  std::shared_ptr<const engine::Sprite> redEnemyHeadSprite;
  std::shared_ptr<const engine::Sprite> redEnemyBodySprite;
  std::shared_ptr<const engine::Sprite> goldEnemyHeadSprite;  // horde levels
  std::shared_ptr<const engine::Sprite> goldEnemyBodySprite;
  std::shared_ptr<const engine::Template> androidReviewPromptCanvas;

  // Bound to the Next button (and called by the random skin unlock screen): loads the next level.
  void PlayNextLevel();
  // Bound to the offer button: the coin-multiplier video.
  void MultiplyCoins();
  // Won levels that fill the random-skin bar once: 4 for the first free skin, then 10.
  static int LevelsUntilSkin();
  // Every bullet skin owned (also for an empty list).
  bool AllBulletSkinUnlockeD() const;

  // The coin-multiplier video's reward.
  void OnMultiplyCoins();

  static void Reflect(engine::TypeBuilder<WinCanvas>& t);

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Sequence AddCoinsCo(float prevCount, float currentCount);
  engine::Sequence AddRandomSkinProgress();
  engine::Sequence SpawnConfetti();
  engine::Sequence ShowNextButton();
  void StartCoinCounter(float prevCount, float currentCount);

  RewardedOffer offer_{Placement::CurrencyMultiplier};
};

}  // namespace Torvex
