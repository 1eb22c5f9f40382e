#pragma once
// Fixtures for the home screen tests: the level test world (fresh store, platform, trace) with the UI
// and media types and the home screens registered, and small helpers to build screen objects.
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/media/media_types.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_types.h"
#include "game/screens/home_screens_types.h"
#include "game/screens/screens_types.h"
#include "tests/game/flow/level_test_support.h"

namespace home_test {

inline std::shared_ptr<const engine::Sprite> MakeSprite(const std::string& path) {
  return std::make_shared<const engine::Sprite>(path);
}

class HomeTest : public level_test::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    engine::RegisterUiTypes();
    engine::RegisterMediaTypes();
    Torvex::RegisterHomeScreensTypes();
    Torvex::RegisterScreensTypes();  // the click sound on every button
  }

  // A child object of `parent` that starts shown or hidden.
  engine::GameObject& Child(engine::GameObject& parent, const std::string& name, bool active) {
    auto& child = world->CreateObject(name, &parent);
    child.SetActive(active);
    return child;
  }
};

}  // namespace home_test
