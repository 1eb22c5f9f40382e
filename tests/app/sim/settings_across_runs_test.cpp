// The settings the player switches are there again in the next run of the game.
#include <sys/wait.h>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/support/scratch_dir.h"

namespace {

// Each run is its own process, as two launches of the game are.
int RunWithProfile(const std::filesystem::path& scenario, const std::filesystem::path& dataDir,
                   std::string& trace) {
  const std::filesystem::path output = dataDir.parent_path() / (scenario.stem().string() + ".out");
  const std::string command = std::string(TORVEX_BINARY_DIR) + "/app/cli/torvex sim '" + scenario.string() +
                              "' --data-dir '" + dataDir.string() + "' > '" + output.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(output);
  std::ostringstream text;
  text << in.rdbuf();
  trace = text.str();
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SettingsAcrossRuns, MutedMusicAndSoundAndSwitchedBloodAndVibrationStayOff) {
  torvex_test::ScratchDir scratch("torvex-settings");
  const auto first = scratch.path() / "switch.json";
  const auto second = scratch.path() / "check.json";
  std::ofstream(first) << R"({"start": "Level1", "steps": [
    {"frames": 3},
    {"press": "UserSettingsCanvas/Cog"},
    {"press": "UserSettingsCanvas/Content/Panel/Music"},
    {"press": "UserSettingsCanvas/Content/Panel/Sound"},
    {"press": "UserSettingsCanvas/Content/Panel/Blood"},
    {"press": "UserSettingsCanvas/Content/Panel/Vibration"},
    {"frames": 2}]})";
  std::ofstream(second) << R"({"start": "Level1", "steps": [
    {"frames": 3},
    {"press": "UserSettingsCanvas/Cog"},
    {"expect": {"pref:MusicOn": 0, "pref:SoundOn": 0, "pref:BloodOn": 0, "pref:HapticsOn": 0,
                "field:UserSettingsCanvas/Content/Panel/Sound/Switch.value": 0,
                "field:UserSettingsCanvas/Content/Panel/Blood/Switch.value": 0}},
    {"press": "UserSettingsCanvas/Content/Panel/Sound"},
    {"expect": {"pref:SoundOn": 1}}]})";
  const auto data = scratch.path() / "profile";
  std::string trace;
  ASSERT_EQ(RunWithProfile(first, data, trace), 0) << trace;
  ASSERT_EQ(RunWithProfile(second, data, trace), 0) << trace;
  // No click until the sound was switched on again: it was off when the cog was pressed.
  const auto soundOn = trace.find(R"("key":"SoundOn","value":1)");
  ASSERT_NE(soundOn, std::string::npos);
  EXPECT_GT(trace.find("button_click"), soundOn);
}

}  // namespace
