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
#include "tests/game/flow/level_test_support.h"

namespace startup_test {

// A content folder under the system's temporary directory, removed with the fixture.
class ScratchContent {
 public:
  ScratchContent() {
    std::string pattern = (std::filesystem::temp_directory_path() / "torvex_startup_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch folder");
    root_ = pattern;
  }
  ~ScratchContent() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  ScratchContent(const ScratchContent&) = delete;
  ScratchContent& operator=(const ScratchContent&) = delete;

  const std::filesystem::path& root() const { return root_; }

  void Write(const std::string& relative, const std::string& text) const {
    const auto file = root_ / relative;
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
  std::filesystem::path root_;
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
  }
};

}  // namespace startup_test
