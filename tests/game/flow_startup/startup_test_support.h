#pragma once
// Fixtures for the start-up tests: the level test world (fresh store, platform, trace) plus a scratch
// content folder with its own build list, and sound clips made in memory.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/media/audio_clip.h"
#include "engine/media/media_types.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_types.h"
#include "game/flow/startup_types.h"
#include "game/screens/screens_types.h"
#include "game/services/services_types.h"
#include "tests/game/flow/level_test_support.h"

#include "tests/support/scratch_dir.h"

namespace startup_test {

// A content folder under the system's temporary directory, removed with the fixture.
class ScratchContent {
 public:
  const std::filesystem::path& root() const { return dir_.path(); }

  void Write(const std::string& relative, const std::string& text) const {
    const auto file = dir_.path() / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  void WriteScene(const nlohmann::json& scene) const {
    Write("scenes/" + scene.at("name").get<std::string>() + ".json", scene.dump(2));
  }
  void WriteBuildList(const std::vector<std::string>& scenes) const {
    Write("build.json", nlohmann::json{{"scenes", scenes}}.dump());
  }

 private:
  torvex_test::ScratchDir dir_{"torvex-startup"};
};

inline std::shared_ptr<const engine::AudioClip> MakeClip(const std::string& name, float seconds = 2) {
  const int rate = 8000;
  return std::make_shared<engine::AudioClip>(
      name, rate, 1, std::vector<float>(static_cast<std::size_t>(seconds * rate), 0.0f));
}

class StartupTest : public level_test::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    engine::RegisterUiTypes();
    engine::RegisterMediaTypes();
    Torvex::RegisterStartupTypes();
    Torvex::RegisterServicesTypes();  // the start scene's app-wide managers
    Torvex::RegisterScreensTypes();   // the click sound of the consent panels' buttons
  }
};

}  // namespace startup_test
