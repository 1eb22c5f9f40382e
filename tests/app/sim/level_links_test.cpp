// Every level's `nextLevel` leads to a level of the build list.
#include "app/sim/level_links.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/scratch_dir.h"

namespace app::sim {
namespace {

namespace fs = std::filesystem;

// An ofstream creates a file but not its directories, so the parent is made first. The stream is a
// temporary, closed at the end of its statement, so the text is on disk before CheckLevelLinks
// reads it.
void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// `next` is pasted in as raw JSON, so a string must bring its own quotes: R"("Level2")" gives
// "nextLevel": "Level2", while a bare Level2 would break the file.
std::string Level(const std::string& name, const std::string& next) {
  return R"({"name": ")" + name +
         R"(", "objects": [{"name": "Level", "components": [{"type": "LevelManager", "nextLevel": )" + next +
         "}]}]}";
}

TEST(LevelLinks, NextLevelMustNameALevelSceneOfTheBuildList) {
  const torvex_test::ScratchDir dir("torvex-links");
  Write(dir.path() / "build.json", R"({"scenes": ["Loading", "Level1", "Level2", "Level3", "Level4"]})");
  Write(dir.path() / "scenes/Loading.json", R"({"name": "Loading", "objects": [{"name": "Splash"}]})");
  Write(dir.path() / "scenes/Level1.json", Level("Level1", R"("Level2")"));
  Write(dir.path() / "scenes/Level2.json", Level("Level2", R"("Loading")"));  // not a level
  Write(dir.path() / "scenes/Level3.json", Level("Level3", R"("Level9")"));   // not in the list
  // Sets the field through a template's `set` block and with a number, so the expected path starts
  // with `set.` and the value is reported unquoted.
  Write(dir.path() / "scenes/Level4.json", R"({"name": "Level4", "objects": [
      {"template": "managers/level", "name": "Level", "set": {"LevelManager": {"nextLevel": 5}}}]})");
  const std::vector<std::string> errors = CheckLevelLinks(dir.path());
  const std::vector<std::string> expected = {
      R"(scenes/Level2.json: object 'Level': field 'LevelManager.nextLevel': names no level scene of the build list: "Loading")",
      R"(scenes/Level3.json: object 'Level': field 'LevelManager.nextLevel': names no level scene of the build list: "Level9")",
      R"(scenes/Level4.json: object 'Level': field 'set.LevelManager.nextLevel': names no level scene of the build list: 5)",
  };
  // The whole list is compared, so the order counts and Level1, whose link is good, must add
  // nothing.
  EXPECT_EQ(errors, expected);
}

TEST(LevelLinks, TheShippedLevelsLeadIntoEachOther) {
  EXPECT_EQ(CheckLevelLinks(TORVEX_SOURCE_DIR "/content"), std::vector<std::string>{});
}

}  // namespace
}  // namespace app::sim
