// Remote variables: read once the ad service has started, defaults for what is absent or malformed,
// the developer panel texts, the panel's hidden opener and the three experiment events.
#include <gmock/gmock.h>

#include <filesystem>

#include "engine/media/media_resources.h"
#include "engine/media/media_types.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/resource_cache.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_types.h"
#include "game/screens/screens_types.h"
#include "game/services/services_types.h"
#include "tests/game/services/services_test_support.h"

namespace {

using Torvex::MaxVariablesManager;

// Runs the remote variables manager inside a level world with a configurable ad service and checks
// the values it holds, shows and reports. StartWith carries a map of remote texts through the
// platform options, and the ad manager's start then brings the service up, after which the
// manager's fields can be read. Tests that need only defaults or display texts add the manager
// without an ad manager. They share the base fixture's `variables` and `ads` pointers and its
// event trace.
class MaxVariablesManagerTest : public services_test::ServicesTest {
 protected:
  void StartWith(engine::services::RemoteVariables remote) {
    engine::services::PlatformOptions options;
    options.remote = std::move(remote);
    Platform(options);
    AddVariables();
    AddAds();
    // A failed ASSERT leaves only this helper, so the calling test would still run on to its own
    // checks.
    ASSERT_TRUE(StepUntil([&] { return Service().IsInitialized(); }, 2));
    Frames(1);
  }
};

TEST_F(MaxVariablesManagerTest, ValuesArriveWhenTheServiceStartsAndBadOnesTakeTheirDefault) {
  struct Case {
    const char* variable;
    const char* text;
    // A pointer to member lets one loop check a different field in each row.
    float MaxVariablesManager::*field;
    float expected;
  };
  // The first six rows must be taken as sent: blanks around a number and a leading plus are
  // accepted, and "0" is a real value, not an absent one. The last six must fall back: words, a
  // decimal comma, empty text, "nan" and "1e999", which is too large for a float. An `ad_reset` of
  // "1e999" therefore gives 1.
  const Case cases[] = {
      {"ad_frequency", "30", &MaxVariablesManager::ad_frequency, 30},
      {"ad_start", "3", &MaxVariablesManager::ad_start, 3},
      {"sensitivity", " 0.03 ", &MaxVariablesManager::sensitivity, 0.03f},
      {"size", "+2.5", &MaxVariablesManager::size, 2.5f},
      {"ad_reset", "0", &MaxVariablesManager::ad_reset, 0},
      {"gun_meta", "0", &MaxVariablesManager::gun_meta, 0},
      {"ad_frequency", "fifteen", &MaxVariablesManager::ad_frequency, 15},
      {"ad_start", "1,5", &MaxVariablesManager::ad_start, 1},
      {"sensitivity", "", &MaxVariablesManager::sensitivity, 0.015f},
      {"size", "nan", &MaxVariablesManager::size, 0},
      {"ad_reset", "1e999", &MaxVariablesManager::ad_reset, 1},
      {"gun_meta", "", &MaxVariablesManager::gun_meta, 1},
  };
  for (const Case& c : cases) {
    StartWith({{c.variable, c.text}});
    EXPECT_FLOAT_EQ(variables->*c.field, c.expected) << c.variable << " = '" << c.text << "'";
    // Both managers go at once, because the next row adds new ones to the same world and installs
    // another platform with its own remote map.
    world->DestroyImmediate(ads->gameObject());
    world->DestroyImmediate(variables->gameObject());
  }
}

TEST_F(MaxVariablesManagerTest, UntilTheServiceStartsEveryValueIsItsDefault) {
  // No ad manager is added, so nothing here starts the service.
  Platform({});
  auto& v = AddVariables();
  EXPECT_FLOAT_EQ(v.ad_frequency, 15);
  EXPECT_FLOAT_EQ(v.ad_start, 1);
  EXPECT_FLOAT_EQ(v.sensitivity, 0.015f);
  EXPECT_FLOAT_EQ(v.size, 0);
  EXPECT_FLOAT_EQ(v.ad_reset, 1);
  EXPECT_FLOAT_EQ(v.gun_meta, 1);
  // With no manager at all, the static getters must supply the defaults themselves.
  Torvex::MaxVariablesManager::instance = nullptr;
  EXPECT_FLOAT_EQ(MaxVariablesManager::GunMeta(), 1);
  EXPECT_FLOAT_EQ(MaxVariablesManager::AdFrequency(), 15);
}

TEST_F(MaxVariablesManagerTest, TheDeveloperPanelShowsEachValueAfterItsLabel) {
  Platform({});
  auto& v = AddVariables();
  engine::Text* texts[6];
  for (int i = 0; i < 6; ++i)
    texts[i] = &world->CreateObject(std::string("T").append(std::to_string(i))).AddComponent<engine::Text>();
  v.adFrequencyDisplay = texts[0];
  v.adStartDisplay = texts[1];
  v.sensitivityDisplay = texts[2];
  v.sizeDisplay = texts[3];
  v.adResetDisplay = texts[4];
  v.gunMetaDisplay = texts[5];
  // Only two fields are changed, so the other four texts show defaults. The 0.03 must print in
  // short form, without the extra digits of its float value.
  v.ad_frequency = 30;
  v.sensitivity = 0.03f;
  v.UpdateDisplay();
  EXPECT_EQ(texts[0]->text, "ad_frequency: 30");
  EXPECT_EQ(texts[1]->text, "ad_start: 1");
  EXPECT_EQ(texts[2]->text, "sensitivity: 0.03");
  EXPECT_EQ(texts[3]->text, "size: 0");
  EXPECT_EQ(texts[4]->text, "ad_reset: 1");
  EXPECT_EQ(texts[5]->text, "gun_meta1");
}

TEST_F(MaxVariablesManagerTest, FiveSecondsAfterTheStartThreeExperimentEventsGoOutInOrder) {
  StartWith({{"size", "2"}, {"ad_frequency", "30"}, {"sensitivity", "0.03"}});
  // The banner's creation serves as the time mark for the service's start, and the five seconds
  // are measured from it.
  const double started = trace.First("ad", "banner_create")->t;
  ASSERT_TRUE(StepUntil([&] { return AnalyticsCount("Experiment") > 0; }, 7));
  // Thirty more frames let a late or repeated event show up in the count of three.
  Frames(30);
  const auto events = trace.Of("analytics");
  std::vector<nlohmann::json> experiments;
  for (const auto& r : events) {
    if (r.fields.at("name") == "Experiment") {
      experiments.push_back(r.fields);
      EXPECT_NEAR(r.t - started, 5.0, 0.05);
    }
  }
  ASSERT_EQ(experiments.size(), 3u);
  EXPECT_EQ(experiments[0].at("params"), (nlohmann::json{{"Size", "2"}}));
  EXPECT_EQ(experiments[0].at("value"), 2.0);
  EXPECT_EQ(experiments[1].at("params"), (nlohmann::json{{"ad_frequency", "30"}}));
  EXPECT_EQ(experiments[1].at("value"), 30.0);
  EXPECT_EQ(experiments[2].at("params"), (nlohmann::json{{"Sensitivity", "0.03"}}));
  // The value has passed through a float, and 0.03f differs from the double 0.03 by less than
  // 1e-9; 2 and 30 are exact, so they are compared directly.
  EXPECT_NEAR(experiments[2].at("value").get<double>(), 0.03, 1e-7);
}

// The shipped manager's panel opens after ten quick finger taps on its hidden button, showing the
// values as they are, and a tap on the panel closes it.
TEST_F(MaxVariablesManagerTest, TenQuickTapsOnTheHiddenButtonOpenThePanelAndATapOnItClosesIt) {
  engine::RegisterUiTypes();
  engine::RegisterMediaTypes();
  engine::RegisterMediaResourceLoaders();
  Torvex::RegisterScreensTypes();
  Torvex::RegisterServicesTypes();
  world->AddModule(std::make_unique<engine::EventSystem>());
  world->AddModule(
      std::make_unique<engine::SceneManager>(*world, std::filesystem::path(TORVEX_SOURCE_DIR) / "content"));
  Platform({});
  engine::Instantiate(*world, *engine::LoadResource<engine::Template>("screens/MaxVariablesManager"));
  Frames(1);
  ASSERT_TRUE(MaxVariablesManager::instance);
  engine::GameObject* panel = MaxVariablesManager::instance->panel.Get();
  engine::GameObject* button = MaxVariablesManager::instance->panelButton.Get();
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(button, nullptr);
  MaxVariablesManager::instance->ad_frequency = 30;  // as if the service had sent it
  // One tap takes six frames, short enough for successive taps to count as one quick series.
  auto tap = [&](engine::Vec2 at) {
    input->FeedPointerDown(at);
    Frames(1);
    input->FeedPointerUp(at);
    Frames(5);
  };
  // The centre is taken once, while the button is still shown; the tenth tap hides it.
  const engine::Vec2 hidden = engine::ScreenRectOf(*button).center();
  for (int i = 0; i < 9; ++i) tap(hidden);
  EXPECT_FALSE(panel->activeSelf()) << "nine taps";
  // The count proves that all nine taps arrived, so the closed panel is not due to missed input.
  EXPECT_EQ(MaxVariablesManager::instance->gesture().tapCount, 9);
  tap(hidden);
  ASSERT_TRUE(panel->activeSelf()) << "the tenth";
  EXPECT_FALSE(button->activeSelf());
  // The 30 was set after the manager was created, so opening the panel must refresh its texts.
  EXPECT_EQ(MaxVariablesManager::instance->adFrequencyDisplay->text, "ad_frequency: 30");
  EXPECT_EQ(MaxVariablesManager::instance->gunMetaDisplay->text, "gun_meta1");

  tap(engine::ScreenRectOf(*panel).center());
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(button->activeSelf());
}

}  // namespace
