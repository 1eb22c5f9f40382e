#pragma once
// The gun armory: three categories of seven guns, each category with an upgrade level 1–7 bought
// with coins. The player picks a category (a locked one shows grey with a lock), browses its guns on
// a snap carousel, equips any owned gun and buys the next upgrade, which owns and equips the next gun
// with an unlock animation. After a bought upgrade the player cannot afford again, the video upgrade
// offer opens.
//
// Created by the gun tab and by the gun-unlocked announcement (then `needToSpawnWinCanvas`: closing
// opens the win screen and leaves the level's screens hidden). While open it hides the level's other
// screens and the camera's post-processing and shows the coin counter. Every change is stored at
// once; closing only refreshes the look (SkinManager) so the shooter holds the equipped gun.
//
// The display models are the meshes the shooter holds, turning on the carousel. Locked guns show as
// dark silhouettes: each display model's own material is darkened, never the material it shares with
// the shooter's gun in hand; an owned gun shows its own colours again.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/media/particle_system.h"
#include "engine/scene/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/text.h"
#include "game/screens/scroll_rect_snap.h"
#include "game/shops/gun_category_obj.h"

namespace Torvex {

class GunCanvas : public engine::Component {
 public:
  struct GunCategorySlot {
    std::shared_ptr<const GunCategoryObj> gunCategoryObj;
    engine::Ref<engine::GameObject> unselectedBG;
    engine::Ref<engine::GameObject> selectedBG;
    engine::Ref<engine::GameObject> greyBG;
    engine::Ref<engine::GameObject> lockImg;
    engine::Ref<engine::GameObject> levelDisplay;
    engine::Ref<engine::Text> levelText;

    static void Reflect(engine::TypeBuilder<GunCategorySlot>& t);
  };

  static inline engine::Ref<GunCanvas> instance;

  // --- level design data ---
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::Text> categoryText;
  std::vector<engine::Ref<engine::GameObject>> stars;
  engine::Ref<engine::Text> perkText;
  engine::Ref<engine::GameObject> pistolModels;
  engine::Ref<engine::GameObject> sniperRifleModels;
  engine::Ref<engine::GameObject> assaultRifleModels;
  engine::Ref<ScrollRectSnap> pistolScrollRectSnap;
  engine::Ref<ScrollRectSnap> sniperRifleScrollRectSnap;
  engine::Ref<ScrollRectSnap> assaultRifleScrollRectSnap;
  std::vector<std::shared_ptr<const GunItemObj>> gunSkins;  // entry i = gun i + 1
  std::vector<engine::Ref<engine::GameObject>> gunSkinsGO;  // display model of gun i + 1
  engine::Ref<engine::Text> skinNameText;
  engine::Ref<engine::GameObject> equippedText;
  engine::Ref<engine::GameObject> lockImg;
  engine::Ref<engine::GameObject> equipButton;
  engine::Ref<engine::GameObject> upgradeGreenButton;
  engine::Ref<engine::GameObject> upgradeGreyButton;
  engine::Ref<engine::Text> upgradeCostTextGreen;
  engine::Ref<engine::Text> upgradeCostTextGrey;
  engine::Ref<engine::GameObject> prevButton;
  engine::Ref<engine::GameObject> nextButton;
  std::vector<GunCategorySlot> gunCategorySlots;  // pistol, sniper rifle, assault rifle
  engine::Ref<engine::Scrollbar> categoryScrollBar;
  engine::Ref<engine::GameObject> upgradeTutContent;
  float unlockAnimSpeed = 4;
  engine::Ref<engine::ParticleSystem> confetti;
  engine::Ref<engine::GameObject> spinnyThing;
  std::shared_ptr<const engine::Template> rvUpgradeCanvas;

  // --- run-time state ---
  std::shared_ptr<const GunCategoryObj> currentGunCategory;
  int gunCategoryLevel = 1;
  int selectedCategorySlotIndex = 0;
  int currentDisplayedGunIndex = 0;
  std::shared_ptr<const GunItemObj> currentDisplayedGun;
  engine::Ref<ScrollRectSnap> currentGunCategorySnap;
  bool unlocking = false;
  bool needToSpawnWinCanvas = false;
  engine::Ref<engine::GameObject> gameModeTutCanvas;
  engine::Ref<engine::GameObject> hordeTimerCanvas;
  engine::Ref<engine::GameObject> bossHealthCanvas;
  engine::Ref<engine::GameObject> bulletCountCanvas;

  // --- bound to controls (all but CloseCanvas do nothing while unlocking) ---
  void SelectCategory(int selectedCategoryIndex);
  void PrevGun();
  void NextGun();
  void EquipGun();
  void TryUpgradeGun();
  void CloseCanvas();

  // --- called by other screens ---
  void EquipGun(int id);
  // The upgrade of the shown category, without payment.
  void UpgradeGun();
  // The carousel came to rest on page `indexNum`.
  virtual void UpdateGunDisplayIndex(int indexNum);
  static bool CategoryUnlocked(int unlockLevel);

  void ToggleOtherCanvases(bool state);

  static void Reflect(engine::TypeBuilder<GunCanvas>& t);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Sequence OpeningSequence();
  engine::Sequence UnlockGunAnim(int gunIndex);
  engine::Sequence CheckForRVUpgrade();
  void RememberOverlays();
  void UpdateCategoryDisplay(int selectedCategoryIndex);
  void UpdateHeader();
  void UpdateGunModels();
  void UpdateGunScroll(int scrollMode);
  void UpdatePrevAndNextButton();
  void UpdateDisplayedGunStatus();
  void SetGunSkinMaterials();
  void ShowOwnedLook(std::size_t gunIndex, bool owned);
  GunType ShownType() const;
  int ShownOffset() const;

  // Each display model's own colours, read when the screen is created, before any darkening.
  std::vector<std::vector<engine::Color>> ownColours_;
};

}  // namespace Torvex
