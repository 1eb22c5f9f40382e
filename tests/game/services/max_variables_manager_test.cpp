// Remote variables: read once the ad service has started, defaults for what is absent or malformed,
// the developer panel texts and the three experiment events.
#include <gmock/gmock.h>

#include "engine/ui/text.h"
#include "tests/game/services/services_test_support.h"

namespace {

using Torvex::MaxVariablesManager;

class MaxVariablesManagerTest : public services_test::ServicesTest {
 protected:
  void StartWith(engine::services::RemoteVariables remote) {
    engine::services::PlatformOptions options;
    options.remote = std::move(remote);
    Platform(options);
    AddVariables();
    AddAds();
    ASSERT_TRUE(StepUntil([&] { return Service().IsInitialized(); }, 2));
    Frames(1);
  }
};

TEST_F(MaxVariablesManagerTest, ValuesArriveWhenTheServiceStartsAndBadOnesTakeTheirDefault) {
  struct Case {
    const char* variable;
    const char* text;
    float MaxVariablesManager::*field;
    float expected;
  };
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
    world->DestroyImmediate(ads->gameObject());
    world->DestroyImmediate(variables->gameObject());
  }
}

TEST_F(MaxVariablesManagerTest, UntilTheServiceStartsEveryValueIsItsDefault) {
  Platform({});
  auto& v = AddVariables();
  EXPECT_FLOAT_EQ(v.ad_frequency, 15);
  EXPECT_FLOAT_EQ(v.ad_start, 1);
  EXPECT_FLOAT_EQ(v.sensitivity, 0.015f);
  EXPECT_FLOAT_EQ(v.size, 0);
  EXPECT_FLOAT_EQ(v.ad_reset, 1);
  EXPECT_FLOAT_EQ(v.gun_meta, 1);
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
  const double started = trace.First("ad", "banner_create")->t;
  ASSERT_TRUE(StepUntil([&] { return AnalyticsCount("Experiment") > 0; }, 7));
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
  EXPECT_NEAR(experiments[2].at("value").get<double>(), 0.03, 1e-7);
}

}  // namespace
