/*
 * Gives the shop screens one tolerant way to create, find and switch other screens. Nearly every
 * step tests its target first, so a level that lacks a manager, template or overlay just skips
 * that part. ToggleLevelScreens takes the overlays as an argument, so a caller can hide a set and
 * later show the same one.
 */
#include "game/shops/screen_helpers.h"

#include "engine/core/content_error.h"
#include "engine/core/log.h"
#include "engine/media/camera.h"
#include "engine/scene/instantiate.h"
#include "game/flow/level_manager.h"
#include "game/screens/bullet_count_canvas.h"
#include "game/screens/tutorial_canvas.h"
#include "game/shops/golden_gun_canvas.h"
#include "game/world/boss_health_canvas.h"
#include "game/world/horde_mode_controller.h"

namespace Torvex::shop_screens {
namespace {

// Turns a component reference into one to its game object, or an empty one that SetShown ignores.
template <typename T>
engine::Ref<engine::GameObject> ObjectOf(const engine::Ref<T>& component) {
  if (T* live = component.Get()) return &live->gameObject();
  return {};
}

}  // namespace

engine::GameObject* Create(engine::World& world, const std::shared_ptr<const engine::Template>& tmpl,
                           engine::GameObject* parent) {
  // A null template returns without a log entry. Below, only ContentError is caught; other
  // exceptions reach the caller.
  if (!tmpl) return nullptr;
  try {
    return &engine::Instantiate(world, *tmpl, parent);
  } catch (const engine::ContentError& e) {
    engine::log::Error("cannot create '" + tmpl->path + "': " + e.what());
    return nullptr;
  }
}

// Climbs the parent links; an object without a parent is returned itself.
engine::GameObject& TopLevel(engine::GameObject& object) {
  engine::GameObject* top = &object;
  while (top->parent() != nullptr) top = top->parent();
  return *top;
}

CoveredOverlays FindOverlays() {
  // Filled by position, so this order must match the fields of CoveredOverlays.
  return {ObjectOf(TutorialCanvas::instance), ObjectOf(HordeModeController::instance),
          ObjectOf(BossHealthCanvas::instance), ObjectOf(BulletCountCanvas::instance)};
}

void ToggleLevelScreens(bool state, const CoveredOverlays& overlays) {
  if (engine::Camera* camera = engine::Camera::main()) camera->postProcessing = state;
  // Without a level manager only its own screens are skipped; the camera, golden gun button and
  // overlays still switch.
  if (LevelManager* level = LevelManager::instance.Get()) {
    SetShown(level->enemyCountCanvasRef, state);
    SetShown(level->retryLevelCanvasRef, state);
    SetShown(level->levelDisplayCanvasRef, state);
    SetShown(level->tabsCanvasRef, state);
    SetShown(level->userSettingsCanvasRef, state);
    SetShown(level->tutorialCanvasRef, state);
    SetShown(level->titleCanvasRef, state);
  }
  GoldenGunCanvas::ShowIfOffered(state);
  SetShown(overlays.gameModeTutCanvas, state);
  SetShown(overlays.hordeTimerCanvas, state);
  SetShown(overlays.bossHealthCanvas, state);
  SetShown(overlays.bulletCountCanvas, state);
}

void ShowNotEnoughCoins(engine::World& world) {
  // The template itself may also be null; Create then does nothing.
  if (LevelManager* level = LevelManager::instance.Get()) Create(world, level->notEnoughMoneyCanvas);
}

std::shared_ptr<const engine::Template> LevelWinCanvas() {
  if (LevelManager* level = LevelManager::instance.Get()) return level->winCanvas;
  return nullptr;
}

}  // namespace Torvex::shop_screens
