#include "game/flow/loading_screen.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/async_operation.h"
#include "game/progress/save_manager.h"

namespace Torvex {
namespace {

engine::GameObject& RootOf(engine::GameObject& object) {
  engine::GameObject* root = &object;
  while (root->parent() != nullptr) root = root->parent();
  return *root;
}

}  // namespace

bool LoadingScreen::IsLevelScene(const engine::SceneManager& scenes, const std::string& name) {
  // The app's first scene and the start scene are not levels: opening either again would loop
  // through the loading screen or leave the player on a screen with nothing to play.
  return scenes.CanLoad(name) && name != scenes.SceneNameAt(0) && name != kStartScene;
}

std::string LoadingScreen::ChooseLevel(const engine::SceneManager& scenes) {
  // A level that no longer exists, a scene that is no level, or a damaged store starts the player at
  // the first level; the level number is left as it is.
  std::string level = SaveManager::LevelToLoad();
  return IsLevelScene(scenes, level) ? level : std::string(kFirstLevel);
}

void LoadingScreen::Awake() { world().KeepAcrossLoads(gameObject()); }

void LoadingScreen::Start() { StartSequence("LoadGame", LoadGame()); }

void LoadingScreen::SetFill(float amount) {
  if (loadingImg) loadingImg->SetFillAmount(amount);
}

engine::Sequence LoadingScreen::LoadGame() {
  auto* scenes = world().GetModule<engine::SceneManager>();
  if (scenes == nullptr) {
    engine::log::Error("loading screen: no scene loader in this world");
    co_return;
  }
  const std::string level = ChooseLevel(*scenes);

  if (scenes->CanLoad(kStartScene)) {
    std::shared_ptr<engine::AsyncOperation> start = scenes->LoadSceneAsync(kStartScene);
    while (start->progress() < 1) {
      // A broken scene reports its error through the frame; the bar stops where it is.
      if (start->failed()) co_return;
      SetFill(start->progress() * 0.5f);
      co_await engine::WaitEndOfFrame{};
    }
  } else {
    engine::log::Error(std::string("loading screen: the start scene '") + kStartScene +
                       "' is not in the app");
  }

  co_await engine::WaitEndOfFrame{};
  if (!scenes->CanLoad(level)) {
    engine::log::Error("loading screen: the level '" + level + "' is not in the app");
    co_return;
  }
  std::shared_ptr<engine::AsyncOperation> load = scenes->LoadSceneAsync(level);
  while (load->progress() < 1) {
    if (load->failed()) co_return;
    SetFill(0.5f + load->progress() * 0.5f);
    co_await engine::WaitEndOfFrame{};
  }
  world().Destroy(RootOf(gameObject()));
}

void LoadingScreen::Reflect(engine::TypeBuilder<LoadingScreen>& t) {
  t.Field("loadingImg", &LoadingScreen::loadingImg);
}

}  // namespace Torvex
