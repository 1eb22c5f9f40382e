/*
 * Derives what it draws from the saved highest level: its place in the group picks the current
 * marker, and its world picks the two pictures. Start subscribes to the shots and then draws.
 * FillCurrentLevelIcon relies on the index stored by InitializeDisplay, so it animates the marker
 * last drawn as current.
 */
#include "game/screens/level_display_manager.h"

#include <cstddef>
#include <string>

#include "engine/core/game_object.h"
#include "game/flow/level_manager.h"
#include "game/progress/saturating_int.h"
#include "game/progress/save_manager.h"

namespace Torvex {
namespace {

// Remainder that is never negative, so a damaged level number still lands on a marker and a world.
int FloorMod(int value, int divisor) {
  // The remainder takes the sign of the value: -1 % 20 is -1, which becomes 19 below. The divisor
  // must be positive.
  const int r = value % divisor;
  return r < 0 ? r + divisor : r;
}

}  // namespace

int LevelDisplayManager::GroupIndexOf(int level) {
  // Levels count from 1 and markers from 0: level 1 gives 0, level 20 gives 19 and level 21 gives
  // 0 again.
  return FloorMod(SaturatingAdd(level, -1), kLevelsPerGroup);
}

int LevelDisplayManager::WorldOf(int level, int worldCount) {
  if (worldCount <= 0) return 0;
  // With 3 worlds the cycle is 60 levels: level 45 gives 44 / 20 = 2, and level 61 gives 0 / 20 =
  // 0, the first world again.
  return FloorMod(SaturatingAdd(level, -1), worldCount * kLevelsPerGroup) / kLevelsPerGroup;
}

void LevelDisplayManager::Start() {
  if (LevelManager::instance) {
    connections_ += LevelManager::instance->onBulletShot.Attach([this] { HideDisplay(); });
    connections_ += LevelManager::instance->onGoldenBulletShot.Attach([this] { HideDisplay(); });
  }
  InitializeDisplay();
}

void LevelDisplayManager::InitializeDisplay() {
  const int level = SaveManager::HighestLevel();
  if (levelDisplay) levelDisplay->text = "Level " + std::to_string(level);
  currentLevelIndex = GroupIndexOf(level);
  for (std::size_t a = 0; a < stageIcons.size(); ++a) {
    StageIcon* icon = stageIcons[a].Get();
    if (icon == nullptr) continue;
    const int position = static_cast<int>(a);
    // At level 3 the index is 2, so markers 0 and 1 are filled, 2 is current and the rest are
    // neither.
    icon->SetFill(position < currentLevelIndex);
    icon->SetCurrent(position == currentLevelIndex);
  }
  SetWorldIcon();
}

void LevelDisplayManager::SetWorldIcon() {
  const int count = static_cast<int>(worldSprites.size());
  // Without world pictures the images stay as they are, and the modulo below never divides by 0.
  if (count == 0) return;
  const int worldIndex = WorldOf(SaveManager::HighestLevel(), count);
  if (currentWorld) currentWorld->sprite = worldSprites[static_cast<std::size_t>(worldIndex)];
  if (nextWorld) nextWorld->sprite = worldSprites[static_cast<std::size_t>((worldIndex + 1) % count)];
}

void LevelDisplayManager::HideDisplay() {
  if (content) content->SetActive(false);
}

void LevelDisplayManager::ShowDisplay() {
  if (content) content->SetActive(true);
}

void LevelDisplayManager::FillCurrentLevelIcon() { StartSequence("FillCo", FillCo()); }

engine::Sequence LevelDisplayManager::FillCo() {
  // A negative index becomes a huge unsigned value, so the one check below covers both ends.
  const auto index = static_cast<std::size_t>(currentLevelIndex);
  if (index >= stageIcons.size()) co_return;
  // Held for the whole sequence, so a redraw during a wait cannot switch markers halfway. It is
  // tested before each use because the marker may be gone after a wait.
  const engine::Ref<StageIcon> icon = stageIcons[index];
  for (int i = 0; i < kBlinks; ++i) {
    if (icon) icon->SetCurrent(false);
    co_await engine::WaitSeconds{kBlinkSeconds};
    if (icon) icon->SetCurrent(true);
    co_await engine::WaitSeconds{kBlinkSeconds};
  }
  // The last blink leaves the marker current, so that is cleared as it fills, matching how
  // InitializeDisplay draws a finished level.
  if (icon) {
    icon->SetFill(true);
    icon->SetCurrent(false);
  }
}

void LevelDisplayManager::Reflect(engine::TypeBuilder<LevelDisplayManager>& t) {
  t.Field("content", &LevelDisplayManager::content)
      .Field("levelDisplay", &LevelDisplayManager::levelDisplay)
      .Field("stageIcons", &LevelDisplayManager::stageIcons)
      .Field("currentWorld", &LevelDisplayManager::currentWorld)
      .Field("nextWorld", &LevelDisplayManager::nextWorld)
      .Field("worldSprites", &LevelDisplayManager::worldSprites)
      .State("currentLevelIndex", &LevelDisplayManager::currentLevelIndex)
      .Operation("InitializeDisplay", &LevelDisplayManager::InitializeDisplay)
      .Operation("SetWorldIcon", &LevelDisplayManager::SetWorldIcon)
      .Operation("HideDisplay", &LevelDisplayManager::HideDisplay)
      .Operation("ShowDisplay", &LevelDisplayManager::ShowDisplay)
      .Operation("FillCurrentLevelIcon", &LevelDisplayManager::FillCurrentLevelIcon);
}

}  // namespace Torvex
