/*
 * Runs the armory screen: browsing guns by category, equipping them and buying the next one with
 * coins. Three values drive what is drawn: the current category, its cached level and the position
 * in its carousel. A change to them is followed by refreshes in a fixed order, since the carousel
 * choice, the displayed gun and the status each build on the step before. Buying goes from
 * TryUpgradeGun through BuyWithCoins to UpgradeGun, which saves the result and starts the unlock
 * animation. While that runs, `unlocking` turns browsing and buying away.
 */
#include "game/shops/gun_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/media/camera.h"
#include "engine/media/mesh_renderer.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/image.h"
#include "game/flow/level_manager.h"
#include "game/progress/general_format.h"
#include "game/progress/operation_argument.h"
#include "game/progress/save_manager.h"
#include "game/screens/tabs_canvas.h"
#include "game/shops/coin_purchase.h"
#include "game/shops/screen_helpers.h"
#include "game/shops/skin_manager.h"

namespace Torvex {
namespace {

using shop_screens::SetShown;
using shop_screens::SetText;

// The unlocked model's peak size relative to its own scale: a model at scale 2 grows to 2.7.
constexpr float kGrowFactor = 1.35f;
// How near counts as arrived. This one is measured on the carousel's normalised position, the next
// two between scale vectors.
constexpr float kSettledDistance = 0.03f;
constexpr float kGrownDistance = 0.025f;
constexpr float kRestDistance = 0.02f;

// Ids up to 7 belong to slot 0, 8 to 14 to slot 1 and 15 upwards to slot 2.
int SlotOfGun(int gunId) {
  if (gunId < 8) return 0;
  if (gunId > 14) return 2;
  return 1;
}

// The display model's colours: its meshes' (read from their materials), then its pictures'.
std::vector<engine::Color> ColoursOf(engine::GameObject& model) {
  // Meshes first, then pictures: Colour walks the model in the same order, so each recorded colour
  // returns to the part it came from. Change both together.
  std::vector<engine::Color> colours;
  for (auto* renderer : model.GetComponentsInChildren<engine::MeshRenderer>(true))
    colours.push_back(renderer->color());
  for (auto* image : model.GetComponentsInChildren<engine::Image>(true)) colours.push_back(image->color);
  return colours;
}

// Sets the display model's look: its own material (never the shared one) and its pictures, each the
// next of `colours`, or `fallback` past their end.
void Colour(engine::GameObject& model, const std::vector<engine::Color>& colours, engine::Color fallback) {
  // One index runs through both loops: with two meshes and one picture, the picture takes
  // colours[2]. An empty list therefore paints every part with `fallback`.
  std::size_t i = 0;
  const auto next = [&] { return i < colours.size() ? colours[i++] : fallback; };
  for (auto* renderer : model.GetComponentsInChildren<engine::MeshRenderer>(true))
    renderer->material().color = next();
  for (auto* image : model.GetComponentsInChildren<engine::Image>(true)) image->color = next();
}

}  // namespace

void GunCanvas::GunCategorySlot::Reflect(engine::TypeBuilder<GunCategorySlot>& t) {
  t.Field("gunCategoryObj", &GunCategorySlot::gunCategoryObj)
      .Field("unselectedBG", &GunCategorySlot::unselectedBG)
      .Field("selectedBG", &GunCategorySlot::selectedBG)
      .Field("greyBG", &GunCategorySlot::greyBG)
      .Field("lockImg", &GunCategorySlot::lockImg)
      .Field("levelDisplay", &GunCategorySlot::levelDisplay)
      .Field("levelText", &GunCategorySlot::levelText);
}

// Records the models' colours before anything repaints them; SetGunSkinMaterials later overwrites
// them with the locked look, and they could not be read back from the models then.
void GunCanvas::Awake() {
  instance = this;
  ownColours_.clear();
  // A missing model still gets an empty entry, so ownColours_ keeps the same indexes as
  // gunSkinsGO.
  for (const auto& model : gunSkinsGO)
    ownColours_.push_back(model ? ColoursOf(*model) : std::vector<engine::Color>{});
  if (canvas) canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
  // Opens on the category of the gun in use. This is also what first sets currentGunCategory,
  // which OpeningSequence waits for.
  UpdateCategoryDisplay(SlotOfGun(SaveManager::CurrentGunID()));
}

void GunCanvas::Start() {
  // Must come before the sequence, whose first act is to hide the overlays found here.
  RememberOverlays();
  StartSequence("OpeningSequence", OpeningSequence());
}

void GunCanvas::RememberOverlays() {
  const shop_screens::CoveredOverlays found = shop_screens::FindOverlays();
  gameModeTutCanvas = found.gameModeTutCanvas;
  hordeTimerCanvas = found.hordeTimerCanvas;
  bossHealthCanvas = found.bossHealthCanvas;
  bulletCountCanvas = found.bulletCountCanvas;
}

engine::Sequence GunCanvas::OpeningSequence() {
  co_await engine::WaitEndOfFrame{};
  ToggleOtherCanvases(false);
  while (!currentGunCategory) co_await engine::WaitFrame{};
  // A category is set by now, so the header can fill in gunCategoryLevel, which the status refresh
  // below needs for the upgrade price.
  UpdateHeader();
  // UpgradeGun tests the same condition to end the tutorial, so the two must stay alike.
  if (SaveManager::HighestLevel() == 3 && SaveManager::GunTutorialDone() == 0) {
    // The first upgrade's tutorial: the carousel shows the gun it buys.
    currentDisplayedGunIndex = 1;
    SetShown(upgradeTutContent, true);
  } else {
    currentDisplayedGunIndex = GunPosition(SaveManager::CurrentGunID());
  }
  // The order matters: UpdateGunModels picks the carousel, UpdateGunScroll moves it and sets
  // currentDisplayedGun, and UpdateDisplayedGunStatus reads that gun.
  UpdateGunModels();
  UpdateGunScroll(2);
  UpdateDisplayedGunStatus();
  if (categoryScrollBar) categoryScrollBar->SetValue(0);
  RememberOverlays();
  if (LevelManager::instance) SetShown(LevelManager::instance->currencyCanvasRef, true);
  SetGunSkinMaterials();
}

void GunCanvas::ToggleOtherCanvases(bool state) {
  shop_screens::ToggleLevelScreens(
      state, {gameModeTutCanvas, hordeTimerCanvas, bossHealthCanvas, bulletCountCanvas});
}

// The comparison is strict: a category with unlockLevel 5 opens once HighestLevel is 6.
bool GunCanvas::CategoryUnlocked(int unlockLevel) { return unlockLevel < SaveManager::HighestLevel(); }

// Goes by the carousel in use and asks the category only when there is none. The pistol carousel
// has no test of its own and reaches the last return.
GunType GunCanvas::ShownType() const {
  if (currentGunCategorySnap && currentGunCategorySnap == sniperRifleScrollRectSnap)
    return GunType::SniperRifle;
  if (currentGunCategorySnap && currentGunCategorySnap == assaultRifleScrollRectSnap)
    return GunType::AssaultRifle;
  if (!currentGunCategorySnap && currentGunCategory) return currentGunCategory->gunType;
  return GunType::Pistol;
}

// Where the shown type's block begins in the lists that hold every gun, kGunsPerCategory entries
// to a type in the order of the GunType values.
int GunCanvas::ShownOffset() const { return kGunsPerCategory * static_cast<int>(ShownType()); }

// Redraws the category slots and then everything that depends on the category. The carousel
// position is kept, so leaving one category at its third gun opens the next at its third gun.
void GunCanvas::UpdateCategoryDisplay(int selectedCategoryIndex) {
  selectedCategorySlotIndex = selectedCategoryIndex;
  for (std::size_t a = 0; a < gunCategorySlots.size(); ++a) {
    GunCategorySlot& slot = gunCategorySlots[a];
    // A slot without a category object counts as locked.
    const bool open = slot.gunCategoryObj && CategoryUnlocked(slot.gunCategoryObj->unlockLevel);
    const bool selected = static_cast<int>(a) == selectedCategoryIndex;
    SetShown(slot.selectedBG, open && selected);
    SetShown(slot.unselectedBG, open && !selected);
    SetShown(slot.levelDisplay, open);
    SetShown(slot.greyBG, !open);
    SetShown(slot.lockImg, !open);
    // Choosing a locked slot leaves the previous category in place.
    if (open && selected) currentGunCategory = slot.gunCategoryObj;
    if (slot.gunCategoryObj) SetText(slot.levelText, std::to_string(GunLevel(slot.gunCategoryObj->gunType)));
  }
  // Comes first because it refreshes gunCategoryLevel; with the old category's level, the status
  // refresh at the end would price the wrong upgrade.
  UpdateHeader();
  UpdateGunModels();
  UpdateGunScroll(2);
  UpdatePrevAndNextButton();
  UpdateDisplayedGunStatus();
}

void GunCanvas::SelectCategory(int selectedCategoryIndex) {
  // Switching during an unlock would move the screen to another carousel while the animation still
  // waits on the first. The negative test precedes the cast to an unsigned index.
  if (unlocking || selectedCategoryIndex < 0 ||
      static_cast<std::size_t>(selectedCategoryIndex) >= gunCategorySlots.size())
    return;
  const auto& category = gunCategorySlots[static_cast<std::size_t>(selectedCategoryIndex)].gunCategoryObj;
  if (!category || !CategoryUnlocked(category->unlockLevel)) return;
  UpdateCategoryDisplay(selectedCategoryIndex);
}

void GunCanvas::UpdateHeader() {
  if (!currentGunCategory) return;
  SetText(categoryText, currentGunCategory->categoryName);
  // The cached level is what the price, TryUpgradeGun and UpgradeGun work from, so the header must
  // be refreshed after each change of level or category.
  gunCategoryLevel = GunLevel(currentGunCategory->gunType);
  // Level 3 lights stars 0, 1 and 2.
  for (std::size_t i = 0; i < stars.size(); ++i) SetShown(stars[i], static_cast<int>(i) < gunCategoryLevel);
  // The perk grows linearly: a step of 5 at level 3 gives 15.
  SetText(perkText,
          "+" + GeneralFormat(currentGunCategory->perkUpgradeStep * static_cast<float>(gunCategoryLevel)) +
              " " + currentGunCategory->perkDescription);
}

// Shows one type's models and makes its carousel the current one. Without a category it falls back
// to pistols.
void GunCanvas::UpdateGunModels() {
  const GunType type = currentGunCategory ? currentGunCategory->gunType : GunType::Pistol;
  SetShown(pistolModels, type == GunType::Pistol);
  SetShown(sniperRifleModels, type == GunType::SniperRifle);
  SetShown(assaultRifleModels, type == GunType::AssaultRifle);
  switch (type) {
    case GunType::Pistol:
      currentGunCategorySnap = pistolScrollRectSnap;
      break;
    case GunType::SniperRifle:
      currentGunCategorySnap = sniperRifleScrollRectSnap;
      break;
    case GunType::AssaultRifle:
      currentGunCategorySnap = assaultRifleScrollRectSnap;
      break;
  }
  UpdatePrevAndNextButton();
}

// Mode 1 scrolls to the position and mode 2 jumps there. Any other value, such as the 0 from
// UpdateGunDisplayIndex, leaves the carousel alone and refreshes only the displayed gun and its
// owned mark.
void GunCanvas::UpdateGunScroll(int scrollMode) {
  if (ScrollRectSnap* snap = currentGunCategorySnap.Get()) {
    if (scrollMode == 1) snap->ScrollTo(currentDisplayedGunIndex);
    if (scrollMode == 2) snap->ScrollToInstant(currentDisplayedGunIndex);
  }
  // Turns the position within a category into an index over all guns: position 2 of the type with
  // value 1 is kGunsPerCategory + 2. An index outside gunSkins keeps the gun displayed before.
  const int index = currentDisplayedGunIndex + ShownOffset();
  if (index >= 0 && static_cast<std::size_t>(index) < gunSkins.size()) {
    currentDisplayedGun = gunSkins[static_cast<std::size_t>(index)];
  }
  const std::vector<int> guns = SaveManager::Guns();
  const bool owned = index >= 0 && static_cast<std::size_t>(index) < guns.size() &&
                     guns[static_cast<std::size_t>(index)] == 1;
  SetShown(spinnyThing, owned);
}

// The carousel does not wrap, so each button disappears at its end; PrevGun and NextGun refuse the
// same step.
void GunCanvas::UpdatePrevAndNextButton() {
  SetShown(prevButton, currentDisplayedGunIndex != 0);
  SetShown(nextButton, currentDisplayedGunIndex != kGunsPerCategory - 1);
}

void GunCanvas::PrevGun() {
  if (unlocking || currentDisplayedGunIndex == 0) return;
  --currentDisplayedGunIndex;
  UpdateGunModels();
  UpdateGunScroll(1);
  UpdateDisplayedGunStatus();
}

void GunCanvas::NextGun() {
  if (unlocking || currentDisplayedGunIndex == kGunsPerCategory - 1) return;
  ++currentDisplayedGunIndex;
  UpdateGunModels();
  UpdateGunScroll(1);
  UpdateDisplayedGunStatus();
}

// Takes a position from outside and clamps it to the category: -1 becomes 0, and kGunsPerCategory
// becomes the last gun. The carousel is not scrolled in return.
void GunCanvas::UpdateGunDisplayIndex(int indexNum) {
  if (unlocking) return;
  currentDisplayedGunIndex = std::clamp(indexNum, 0, kGunsPerCategory - 1);
  UpdateGunScroll(0);
  UpdatePrevAndNextButton();
  UpdateDisplayedGunStatus();
}

void GunCanvas::UpdateDisplayedGunStatus() {
  if (currentDisplayedGun) {
    // Ids start at 1 and the ownership list at 0, so id 3 reads guns[2].
    const int id = currentDisplayedGun->id;
    const std::vector<int> guns = SaveManager::Guns();
    const bool owned =
        id >= 1 && static_cast<std::size_t>(id) <= guns.size() && guns[static_cast<std::size_t>(id - 1)] != 0;
    const bool equipped = owned && id == SaveManager::CurrentGunID();
    SetShown(equippedText, equipped);
    // A locked gun's name stays blank.
    SetText(skinNameText, owned ? currentDisplayedGun->itemName : "");
    SetShown(lockImg, !owned);
    SetShown(equipButton, owned && !equipped);
  }
  // No category, or no price for the cached level, means there is nothing to buy, and both upgrade
  // buttons go.
  const std::optional<int> cost =
      currentGunCategory ? currentGunCategory->UpgradeCost(gunCategoryLevel) : std::nullopt;
  if (!cost) {
    SetShown(upgradeGreenButton, false);
    SetShown(upgradeGreyButton, false);
    return;
  }
  // An exact balance is enough: 500 coins turn a 500 upgrade green, in line with the zero
  // remainder BuyWithCoins accepts.
  const bool affordable = SaveManager::Coins() >= static_cast<float>(*cost);
  SetShown(upgradeGreenButton, affordable);
  SetShown(upgradeGreyButton, !affordable);
  SetText(affordable ? upgradeCostTextGreen : upgradeCostTextGrey, std::to_string(*cost));
}

void GunCanvas::EquipGun() {
  if (unlocking || !currentDisplayedGun) return;
  SaveManager::SetCurrentGunID(currentDisplayedGun->id);
  UpdateDisplayedGunStatus();
}

// Equips by id without moving the carousel, so the status shown afterwards is still that of the
// displayed gun, which may be another one.
void GunCanvas::EquipGun(int id) {
  SaveManager::SetCurrentGunID(id);
  UpdateDisplayedGunStatus();
  UpdateHeader();
}

// Prices the upgrade from the cached level, then hands UpgradeGun to BuyWithCoins as the grant, so
// it runs only after the coins are taken.
void GunCanvas::TryUpgradeGun() {
  if (unlocking || !currentGunCategory) return;
  const std::optional<int> cost = currentGunCategory->UpgradeCost(gunCategoryLevel);
  if (!cost) return;
  // The coins and the new gun are stored together.
  if (!BuyWithCoins(static_cast<float>(*cost), [this] { UpgradeGun(); })) {
    shop_screens::ShowNotEnoughCoins(world());
    return;
  }
  // Started only after a successful purchase, when the new balance and level are in place for its
  // check.
  StartSequence("CheckForRVUpgrade", CheckForRVUpgrade());
}

// Raises the category by one level, which unlocks and equips the gun at that step. It takes no
// coins itself; as the grant of a purchase, it runs inside the transaction BuyWithCoins holds
// open.
void GunCanvas::UpgradeGun() {
  if (!currentGunCategory) return;
  // A copy, because UpdateHeader below refreshes the field: going from 2 to 3, the slot must read
  // level + 1 = 3, while the refreshed field plus one would give 4.
  const int level = gunCategoryLevel;
  if (level >= kTopGunLevel) return;  // nothing left to unlock
  // The old level is also the new gun's position, as positions start at 0: going from level 2 to 3
  // unlocks position 2.
  currentDisplayedGunIndex = level;
  // The level, the new gun and its equipping are stored together.
  engine::Prefs::Transaction upgrade;
  const GunType type = currentGunCategory->gunType;
  SetGunLevel(type, level + 1);
  // `g` is the index over all guns and the stored id is one more: level 2 in the type with value 1
  // gives index kGunsPerCategory + 2 and id kGunsPerCategory + 3.
  const int g = level + kGunsPerCategory * static_cast<int>(type);
  std::vector<int> guns = SaveManager::Guns();
  if (static_cast<std::size_t>(g) < guns.size()) {
    guns[static_cast<std::size_t>(g)] = 1;
    SaveManager::SetGuns(guns);
  }
  SaveManager::SetCurrentGunID(g + 1);

  // Has to precede the animation, which waits for the carousel to reach its target.
  UpdateGunScroll(1);
  StartSequence("UnlockGunAnim", UnlockGunAnim(g));
  UpdateHeader();
  UpdateDisplayedGunStatus();
  UpdatePrevAndNextButton();
  if (static_cast<std::size_t>(selectedCategorySlotIndex) < gunCategorySlots.size())
    SetText(gunCategorySlots[static_cast<std::size_t>(selectedCategorySlotIndex)].levelText,
            std::to_string(level + 1));
  // Ends the first-upgrade tutorial before the commit, so its flag is stored together with the gun
  // it was about.
  if (SaveManager::HighestLevel() == 3 && SaveManager::GunTutorialDone() == 0) {
    SaveManager::SetGunTutorialDone(1);
    SetShown(upgradeTutContent, false);
  }
  upgrade.Commit();
}

// Waits for the carousel to settle, grows the model, reveals its colours at the peak and shrinks
// it back. The carousel stays disabled throughout.
engine::Sequence GunCanvas::UnlockGunAnim(int gunIndex) {
  engine::Ref<engine::GameObject> model;
  if (gunIndex >= 0 && static_cast<std::size_t>(gunIndex) < gunSkinsGO.size())
    model = gunSkinsGO[static_cast<std::size_t>(gunIndex)];
  // Keeps hold of the carousel being disabled, so that the same one is enabled again even if the
  // current one changes during the waits.
  engine::Ref<ScrollRectSnap> snap = currentGunCategorySnap;
  const auto setCarouselEnabled = [&snap](bool on) {
    if (ScrollRectSnap* s = snap.Get()) {
      s->disabled = !on;
      if (s->scroll) s->scroll->SetEnabled(on);
    }
  };
  setCarouselEnabled(false);
  unlocking = true;
  // With targetH at 0.5, the wait ends between 0.47 and 0.53. It also ends if the carousel is
  // gone.
  while (snap && snap->scroll &&
         std::abs(snap->scroll->horizontalNormalizedPosition() - snap->targetH) > kSettledDistance) {
    co_await engine::WaitFrame{};
  }
  if (model) {
    // The x scale stands for all three axes, so the model is expected to be scaled evenly.
    const float s = model->transform().localScale().x;
    const engine::Vec3 grown{s * kGrowFactor, s * kGrowFactor, s * kGrowFactor};
    const engine::Vec3 rest{s, s, s};
    // The pace follows the model's size: at scale 2 it is 0.7 times unlockAnimSpeed per second, at
    // scale 1 it is 0.35 times.
    const float speed = s * kGrowFactor - s;
    // The model is checked again on each pass, as it may be destroyed during a wait.
    while (model && engine::Distance(model->transform().localScale(), grown) > kGrownDistance) {
      model->transform().SetLocalScale(engine::MoveTowards(model->transform().localScale(), grown,
                                                           time().deltaTime * unlockAnimSpeed * speed));
      co_await engine::WaitFrame{};
    }
    SetShown(spinnyThing, true);
    if (confetti) confetti->Play();
    // The locked look lasts until this point; UpgradeGun saves the ownership but does not repaint
    // the model.
    ShowOwnedLook(static_cast<std::size_t>(gunIndex), true);
    while (model && engine::Distance(model->transform().localScale(), rest) > kRestDistance) {
      model->transform().SetLocalScale(engine::MoveTowards(model->transform().localScale(), rest,
                                                           time().deltaTime * unlockAnimSpeed * speed));
      co_await engine::WaitFrame{};
    }
    // The loop stops just short of the target, so the exact scale is put back here.
    if (model) model->transform().SetLocalScale(rest);
  }
  // Reached without a model too, so the carousel and the buttons come back in that case as well.
  setCarouselEnabled(true);
  unlocking = false;
}

// Offers rvUpgradeCanvas when the coins left do not cover the next upgrade. The wait at the start
// lets UnlockGunAnim raise `unlocking` before the loop tests it.
engine::Sequence GunCanvas::CheckForRVUpgrade() {
  co_await engine::WaitEndOfFrame{};
  while (unlocking) co_await engine::WaitFrame{};
  if (!currentGunCategory) co_return;
  // Reads the stored level rather than the cached one. With 300 coins left and a next price of 500
  // the canvas is created; with 500 coins, or no further upgrade, it is not.
  const std::optional<int> next = currentGunCategory->UpgradeCost(GunLevel(currentGunCategory->gunType));
  if (next && SaveManager::Coins() < static_cast<float>(*next)) {
    co_await engine::WaitSeconds{0.1f};
    shop_screens::Create(world(), rvUpgradeCanvas);
  }
}

void GunCanvas::SetGunSkinMaterials() {
  const std::vector<int> guns = SaveManager::Guns();
  // A model beyond the end of the stored list counts as locked.
  for (std::size_t i = 0; i < gunSkinsGO.size(); ++i) ShowOwnedLook(i, i < guns.size() && guns[i] != 0);
}

void GunCanvas::ShowOwnedLook(std::size_t gunIndex, bool owned) {
  if (gunIndex >= gunSkinsGO.size()) return;
  engine::GameObject* model = gunSkinsGO[gunIndex].Get();
  if (model == nullptr) return;
  // An owned gun shows its own colours (white where it has none); a locked one is a dark silhouette.
  static const std::vector<engine::Color> kNone;
  if (owned) {
    Colour(*model, gunIndex < ownColours_.size() ? ownColours_[gunIndex] : kNone, engine::Color::White());
  } else {
    // The empty list sends every mesh and picture to the fallback colour.
    Colour(*model, kNone, engine::Color{0, 0, 0, 1});
  }
}

// Closing takes one of two ways: back to the level, with its overlays shown again, or on to the
// win screen, with the overlays left hidden.
void GunCanvas::CloseCanvas() {
  if (!needToSpawnWinCanvas) {
    ToggleOtherCanvases(true);
    if (TabsCanvas* tabs = TabsCanvas::instance.Get(); tabs != nullptr && tabs->CanShowGunNotification())
      tabs->ToggleGunNotification(true);
  }
  // Opened from the gun-unlocked announcement, the armory leads on to the win screen. It is created
  // here rather than when the armory goes, which also happens when the scene ends.
  if (needToSpawnWinCanvas) {
    // Cleared so that a second call does not create another win screen.
    needToSpawnWinCanvas = false;
    shop_screens::Create(world(), shop_screens::LevelWinCanvas());
  }
  // Removes the whole screen from its topmost object, not just the object this component sits on.
  world().Destroy(shop_screens::TopLevel(gameObject()));
}

// Tied to destruction rather than to CloseCanvas, so the skins are also updated when the armory
// goes without being closed.
void GunCanvas::OnDestroy() { UpdateAllSkinsIfAny(); }

// The exposed names are strings of their own: renaming a member here does not change the name that
// data and callers use.
void GunCanvas::Reflect(engine::TypeBuilder<GunCanvas>& t) {
  t.Field("canvas", &GunCanvas::canvas)
      .Field("categoryText", &GunCanvas::categoryText)
      .Field("stars", &GunCanvas::stars)
      .Field("perkText", &GunCanvas::perkText)
      .Field("pistolModels", &GunCanvas::pistolModels)
      .Field("sniperRifleModels", &GunCanvas::sniperRifleModels)
      .Field("assaultRifleModels", &GunCanvas::assaultRifleModels)
      .Field("pistolScrollRectSnap", &GunCanvas::pistolScrollRectSnap)
      .Field("sniperRifleScrollRectSnap", &GunCanvas::sniperRifleScrollRectSnap)
      .Field("assaultRifleScrollRectSnap", &GunCanvas::assaultRifleScrollRectSnap)
      .Field("gunSkins", &GunCanvas::gunSkins)
      .Field("gunSkinsGO", &GunCanvas::gunSkinsGO)
      .Field("skinNameText", &GunCanvas::skinNameText)
      .Field("equippedText", &GunCanvas::equippedText)
      .Field("lockImg", &GunCanvas::lockImg)
      .Field("equipButton", &GunCanvas::equipButton)
      .Field("upgradeGreenButton", &GunCanvas::upgradeGreenButton)
      .Field("upgradeGreyButton", &GunCanvas::upgradeGreyButton)
      .Field("upgradeCostTextGreen", &GunCanvas::upgradeCostTextGreen)
      .Field("upgradeCostTextGrey", &GunCanvas::upgradeCostTextGrey)
      .Field("prevButton", &GunCanvas::prevButton)
      .Field("nextButton", &GunCanvas::nextButton)
      .Field("gunCategorySlots", &GunCanvas::gunCategorySlots)
      .Field("categoryScrollBar", &GunCanvas::categoryScrollBar)
      .Field("upgradeTutContent", &GunCanvas::upgradeTutContent)
      .Field("unlockAnimSpeed", &GunCanvas::unlockAnimSpeed)
      .Field("confetti", &GunCanvas::confetti)
      .Field("spinnyThing", &GunCanvas::spinnyThing)
      .Field("rvUpgradeCanvas", &GunCanvas::rvUpgradeCanvas)
      .State("currentGunCategory", &GunCanvas::currentGunCategory)
      .State("gunCategoryLevel", &GunCanvas::gunCategoryLevel)
      .State("selectedCategorySlotIndex", &GunCanvas::selectedCategorySlotIndex)
      .State("currentDisplayedGunIndex", &GunCanvas::currentDisplayedGunIndex)
      .State("currentDisplayedGun", &GunCanvas::currentDisplayedGun)
      .State("currentGunCategorySnap", &GunCanvas::currentGunCategorySnap)
      .State("unlocking", &GunCanvas::unlocking)
      .State("needToSpawnWinCanvas", &GunCanvas::needToSpawnWinCanvas)
      .State("gameModeTutCanvas", &GunCanvas::gameModeTutCanvas)
      .State("hordeTimerCanvas", &GunCanvas::hordeTimerCanvas)
      .State("bossHealthCanvas", &GunCanvas::bossHealthCanvas)
      .State("bulletCountCanvas", &GunCanvas::bulletCountCanvas)
      .Operation("SelectCategory", &GunCanvas::SelectCategory)
      .Operation("PrevGun", &GunCanvas::PrevGun)
      .Operation("NextGun", &GunCanvas::NextGun)
      .OperationFn("EquipGun",
                   [](GunCanvas& c, const nlohmann::json& arg) {
                     // One operation serves both overloads: no argument equips the displayed gun,
                     // while an argument of 3 equips the gun with id 3.
                     if (arg.is_null()) {
                       c.EquipGun();
                     } else {
                       c.EquipGun(OperationArgument<int>(arg, "EquipGun"));
                     }
                   })
      .Operation("TryUpgradeGun", &GunCanvas::TryUpgradeGun)
      .Operation("UpgradeGun", &GunCanvas::UpgradeGun)
      .Operation("UpdateGunDisplayIndex", &GunCanvas::UpdateGunDisplayIndex)
      .Operation("CloseCanvas", &GunCanvas::CloseCanvas);
}

}  // namespace Torvex
