// The vibration calls honour the player's switch; only AndroidManager::HapticFeedback() vibrates.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/trace.h"
#include "engine/prefs/memory_prefs_store.h"
#include "engine/prefs/prefs.h"
#include "engine/services/platform.h"
#include "game/progress/save_manager.h"
#include "game/screens/haptic_feedback.h"

namespace {

using Torvex::AndroidManager;
using Torvex::HapticFeedback;
using Torvex::SaveManager;
using Torvex::UIFeedbackType;

// Checks vibration from two sides: the platform's count of performed haptics and the types named
// in the "haptic" trace events, which this sink collects. Each test gets fresh in-memory prefs and
// a fresh platform, so the switch has its default value and the count starts again.
class Pulses final : public engine::TraceSink {
 public:
  void Write(std::string_view kind, nlohmann::json fields) override {
    if (kind == "haptic") types.push_back(fields.at("type").get<std::string>());
  }
  std::vector<std::string> types;
};

class HapticFeedbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Prefs::Install(std::make_unique<engine::MemoryPrefsStore>());
    engine::services::Platform::Install(std::make_unique<engine::services::Platform>());
    engine::trace::SetSink(&pulses);
  }
  void TearDown() override {
    // The sink is a plain pointer to a member of this fixture, so it is cleared before the fixture
    // goes away.
    engine::trace::SetSink(nullptr);
    engine::services::Platform::Uninstall();
    engine::Prefs::Install(nullptr);
  }
  int Performed() { return engine::services::Platform::Get().GetHaptics().PerformedCount(); }
  Pulses pulses;
};

TEST_F(HapticFeedbackTest, AFreshInstallVibratesOnceWithTheKeyPressTick) {
  ASSERT_EQ(SaveManager::HapticsOn(), 1);
  // Comes before the call that vibrates, so a total of 1 shows that this one added nothing.
  HapticFeedback::Generate(UIFeedbackType::ImpactMedium);
  EXPECT_TRUE(AndroidManager::HapticFeedback());
  EXPECT_EQ(Performed(), 1);
  EXPECT_EQ(pulses.types, (std::vector<std::string>{"VIRTUAL_KEY"}));
}

TEST_F(HapticFeedbackTest, WithTheSwitchOffNothingVibrates) {
  SaveManager::SetHapticsOn(0);
  HapticFeedback::Generate(UIFeedbackType::Error);
  EXPECT_FALSE(AndroidManager::HapticFeedback());
  EXPECT_EQ(Performed(), 0);
  EXPECT_TRUE(pulses.types.empty());
}

TEST_F(HapticFeedbackTest, ATypedRequestAloneNeverVibrates) {
  // The switch is left at its default, on, so the silence comes from Generate itself.
  for (int type = 0; type <= 6; ++type) HapticFeedback::Generate(static_cast<UIFeedbackType>(type));
  EXPECT_EQ(Performed(), 0);
  EXPECT_TRUE(pulses.types.empty());
}

}  // namespace
