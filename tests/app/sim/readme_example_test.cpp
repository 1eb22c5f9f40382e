// The README's "Writing a level" example is a level that loads with the shipped templates.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/sim/sim_runner.h"
#include "tests/support/scratch_dir.h"

namespace app::sim {
namespace {

// The first ```json block after the heading.
std::string JsonBlockAfter(const std::string& text, const std::string& heading) {
  const std::size_t section = text.find(heading);
  if (section == std::string::npos) return {};
  const std::size_t open = text.find("```json\n", section);
  if (open == std::string::npos) return {};
  const std::size_t begin = open + 8;
  return text.substr(begin, text.find("```", begin) - begin);
}

TEST(ReadmeExample, TheLevelInWritingALevelLoadsAndRuns) {
  std::ifstream readme(TORVEX_SOURCE_DIR "/README.md");
  std::stringstream text;
  text << readme.rdbuf();
  const std::string block = JsonBlockAfter(text.str(), "## Writing a level");
  ASSERT_FALSE(block.empty()) << "README.md has no ```json example under \"## Writing a level\"";

  const nlohmann::json level = nlohmann::json::parse(block);
  const torvex_test::ScratchDir dir("torvex-readme");
  const std::string scenario = (dir.path() / "level.json").string();
  // It runs, and the enemies it places stand in the level.
  const nlohmann::json steps = nlohmann::json::parse(
      R"([{"frames": 3}, {"expect": {"field:Enemy1.active": true, "field:Enemy2.active": true}}])");
  std::ofstream(scenario) << nlohmann::json{{"start", level}, {"steps", steps}}.dump();
  std::ostringstream out, err;
  EXPECT_EQ(RunSimCommand({scenario}, out, err), 0) << err.str();
}

}  // namespace
}  // namespace app::sim
