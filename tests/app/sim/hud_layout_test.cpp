// The HUD of the shipped boss, horde and VIP levels before the shot: the boss bar, the bullet
// counter, the horde countdown and the wanted poster sit clear of the title, the level display, the enemy
// counter, the coin counter, the settings cog and the golden gun button, on the 1080×1920 reference screen
// and in desktop windows of other shapes, which show that screen letterboxed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/runtime/game_runtime.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/letterbox.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/game_manager.h"
#include "game/screens/bullet_count_canvas.h"

namespace app::sim {
namespace {

const std::filesystem::path kContent = std::filesystem::path(TORVEX_SOURCE_DIR) / "content";

struct Placed {
  std::string what;
  engine::Rect rect;
};

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

std::string Describe(const engine::Rect& r) {
  return "[" + std::to_string(r.min.x) + ", " + std::to_string(r.min.y) + " .. " + std::to_string(r.max().x) +
         ", " + std::to_string(r.max().y) + "]";
}

// The levels of the build list whose scene holds a boss bar, a horde countdown or a wanted poster.
std::vector<std::string> LevelsWithTheirOwnDisplays() {
  std::vector<std::string> out;
  const auto build = nlohmann::json::parse(std::ifstream(kContent / "build.json"));
  for (const std::string name : build.at("scenes")) {
    std::ifstream file(kContent / "scenes" / (name + ".json"));
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    if (text.find("screens/BossHealthCanvas") != std::string::npos ||
        text.find("screens/HordeCanvas") != std::string::npos ||
        text.find("screens/VIPCanvas") != std::string::npos)
      out.push_back(name);
  }
  return out;
}

class HudLayout : public ::testing::Test {
 protected:
  // The level as a player meets it first in a run (the title up), a few frames before any tap.
  void Load(const std::string& level) {
    Torvex::GameManager::firstOpen = true;
    world_ = app::CreateGameWorld({});
    auto* scenes = world_->GetModule<engine::SceneManager>();
    ASSERT_NE(scenes, nullptr);
    scenes->LoadSceneNow(level);
    for (int i = 0; i < 10; ++i) world_->Step(1.0 / 60);
  }
  // The object's rectangle when it is shown.
  std::optional<Placed> Shown(const std::string& path) const {
    engine::GameObject* object = world_->FindObject(path);
    if (object == nullptr) return std::nullopt;
    return Placed{path, engine::ScreenRectOf(*object)};
  }

  std::unique_ptr<engine::World> world_;
};

TEST_F(HudLayout, BeforeTheShotTheBossHordeAndWantedDisplaysOverlapNothing) {
  const std::vector<std::string> levels = LevelsWithTheirOwnDisplays();
  ASSERT_GE(levels.size(), 3u) << "the season has boss, horde and VIP levels";
  for (const std::string& level : levels) {
    SCOPED_TRACE(level);
    Load(level);
    // What the level's kind adds over the top of the screen.
    std::vector<Placed> kind;
    for (const char* path : {"BossHealthCanvas/Bar", "HordeCanvas/Timer", "VIPCanvas/WantedPoster"})
      if (auto placed = Shown(path)) kind.push_back(*placed);
    if (auto* counter = world_->Find<Torvex::BulletCountCanvas>()) {
      for (const auto& icon : counter->bulletIcon)
        if (icon && icon->activeInHierarchy())
          kind.push_back({"bullet " + icon->Path(), engine::ScreenRectOf(*icon)});
    }
    ASSERT_FALSE(kind.empty()) << "a boss bar, a countdown or a wanted poster shows before the shot";

    // The screens every level shows before the shot, which must all be up now.
    std::vector<Placed> others;
    for (const char* path :
         {"TitleCanvas/Button/Logo", "TitleCanvas/Button/Tagline", "LevelDisplayCanvas/Content",
          "EnemyCountCanvas/Count", "CurrencyCanvas/Coins", "UserSettingsCanvas/Cog"}) {
      auto placed = Shown(path);
      ASSERT_TRUE(placed) << path << " is shown";
      others.push_back(*placed);
    }
    if (auto offer = Shown("GoldenGunCanvas/GoldenGunButton")) others.push_back(*offer);  // none in a horde

    for (std::size_t i = 0; i < kind.size(); ++i) {
      for (const Placed& other : others) {
        EXPECT_FALSE(Overlap(kind[i].rect, other.rect))
            << kind[i].what << " " << Describe(kind[i].rect) << " over " << other.what << " "
            << Describe(other.rect);
      }
      for (std::size_t j = i + 1; j < kind.size(); ++j) {
        EXPECT_FALSE(Overlap(kind[i].rect, kind[j].rect)) << kind[i].what << " over " << kind[j].what;
      }
    }

    // A desktop window of another shape shows the same screen scaled into it: still apart.
    for (const engine::Vec2 window :
         {engine::Vec2{1280, 720}, engine::Vec2{540, 960}, engine::Vec2{1920, 1200}}) {
      const engine::Letterbox box(window);
      auto toWindow = [&](const engine::Rect& r) {
        const engine::Vec2 min = box.ReferenceToWindow(r.min);
        return engine::Rect{min, box.ReferenceToWindow(r.max()) - min};
      };
      for (const Placed& mine : kind)
        for (const Placed& other : others)
          EXPECT_FALSE(Overlap(toWindow(mine.rect), toWindow(other.rect)))
              << window.x << "×" << window.y << ": " << mine.what << " over " << other.what;
    }
    world_.reset();
  }
}

}  // namespace
}  // namespace app::sim
