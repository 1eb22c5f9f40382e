#pragma once
// The app-wide object that lives across scene loads (it sits in the start scene "GameStart").
//
// It marks the first level after the app was launched, so the level flow shows the title only then,
// and offers the developer resets of the progress store, bound to developer buttons. A second
// GameManager removes itself, but sets `firstOpen` first: a scene holding one that is loaded twice
// shows the title again.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"

namespace Torvex {

class GameManager : public engine::Component {
 public:
  // The surviving app-wide object; absent until one has woken.
  static inline engine::Ref<GameManager> instance;
  // True from app start (and from each GameManager's wake) until the level flow has shown the title.
  static inline bool firstOpen = true;

  // --- developer resets, each writing through the progress store ---
  void ResetAll();
  void ResetLevels();
  void ResetCoins();
  // The guns owned and then their levels.
  void ResetGuns();
  void ResetMission();
  // Every bullet skin, hat, glasses, top and bottom owned; guns are not touched.
  void UnlockAllSkins();

  static void Reflect(engine::TypeBuilder<GameManager>& t);

 protected:
  void Awake() override;
};

}  // namespace Torvex
