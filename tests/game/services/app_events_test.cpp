// Every app event of the vocabulary against its row: name, keys, the type of each value, and the
// event's value. The store holds HighestLevel 5 (level 4 won) unless a row says otherwise.
#include <functional>

#include <gmock/gmock.h>

#include "game/services/app_events.h"
#include "tests/game/services/services_test_support.h"

namespace {

using namespace Torvex;

// The expected JSON type is kept apart from the expected value because the JSON library compares
// numbers across types: 4 and 4.0 are equal there, so equality alone would miss an integer sent as
// a float.
enum class Kind { Int, Float, Text };
// One expected parameter. Its key must be present, its type must match the kind, and its value
// must be equal; the three are checked separately so a failure says which one broke.
struct Param {
  const char* key;
  Kind kind;
  nlohmann::json value;
};
// One case of the table: an action that should send exactly one event, and everything that event
// should carry. The action receives the level manager because some events are sent by its methods
// and not by a free function.
struct Row {
  const char* what;
  std::function<void(LevelManager&)> send;
  const char* name;
  std::vector<Param> params;
  double value;
};

// The integer test accepts signed and unsigned numbers alike, while a float never passes as an
// integer, even when it has no fraction.
bool HasKind(const nlohmann::json& v, Kind kind) {
  switch (kind) {
    case Kind::Int:
      return v.is_number_integer();
    case Kind::Float:
      return v.is_number_float();
    case Kind::Text:
      return v.is_string();
  }
  // Reached only by a value outside the three kinds; it fails the check instead of running off the
  // end of the function.
  return false;
}

class AppEventsTest : public services_test::ServicesTest {};

TEST_F(AppEventsTest, EveryEventMatchesItsRow) {
  // Wraps a rewarded-video call in the signature the table needs. The event and placement are
  // captured by copy, since the returned function runs long after this lambda has finished.
  const auto rv = [](RewardedVideoEvent e, const char* placement) {
    return [e, placement](LevelManager&) { LogRewardedVideo(e, placement); };
  };
  // With 5 in the store, fb_level is 4 where the event belongs to the level already won and 5
  // where it belongs to the one being played. The event's own value stays 5 in both cases. The
  // level events send fb_level as text, the others as an integer.
  const std::vector<Row> rows = {
      {"click after a win",
       rv(RewardedVideoEvent::Click, Placement::CurrencyMultiplier),
       "rv_click",
       {{"placement_type", Kind::Text, "currency_multiplier"}, {"fb_level", Kind::Int, 4}},
       5},
      {"start on the lose screen",
       rv(RewardedVideoEvent::Start, Placement::Skip),
       "rv_start",
       {{"placement_type", Kind::Text, "Skip"}, {"fb_level", Kind::Int, 5}},
       5},
      {"complete",
       rv(RewardedVideoEvent::Complete, Placement::Wanted),
       "rv_complete",
       {{"placement_type", Kind::Text, "wanted"}, {"fb_level", Kind::Int, 5}},
       5},
      {"gun upgrade",
       rv(RewardedVideoEvent::Click, Placement::GunUpgrade),
       "rv_click",
       {{"placement_type", Kind::Text, "gun_upgrade"}, {"fb_level", Kind::Int, 4}},
       5},
      {"golden gun",
       rv(RewardedVideoEvent::Click, Placement::GoldenGun),
       "rv_click",
       {{"placement_type", Kind::Text, "golden_gun"}, {"fb_level", Kind::Int, 5}},
       5},
      {"bullet shop",
       rv(RewardedVideoEvent::Click, Placement::BulletShop),
       "rv_click",
       {{"placement_type", Kind::Text, "bullet_shop"}, {"fb_level", Kind::Int, 4}},
       5},
      {"gear shop",
       rv(RewardedVideoEvent::Click, Placement::GearShop),
       "rv_click",
       {{"placement_type", Kind::Text, "gear_shop"}, {"fb_level", Kind::Int, 4}},
       5},
      {"level item",
       rv(RewardedVideoEvent::Click, Placement::LevelItem),
       "rv_click",
       {{"placement_type", Kind::Text, "level_item"}, {"fb_level", Kind::Int, 4}},
       5},
      {"golden key",
       rv(RewardedVideoEvent::Click, Placement::GoldenKey),
       "rv_click",
       {{"placement_type", Kind::Text, "golden_key"}, {"fb_level", Kind::Int, 5}},
       5},
      {"briefcase",
       rv(RewardedVideoEvent::Click, Placement::Briefcase),
       "rv_click",
       {{"placement_type", Kind::Text, "briefcase"}, {"fb_level", Kind::Int, 4}},
       5},
      {"level achieved (two obstacles, nothing counted)",
       [](LevelManager& lm) {
         // Two names show which one is reported: the event must carry "Car", the last in the list.
         lm.obstacleNames = {"Wall", "Car"};
         lm.LogLevelAchieved();
       },
       "fb_mobile_level_achieved",
       {{"fb_level", Kind::Text, "5"},
        {"Obstacle", Kind::Text, "Car"},
        {"Average_FPS", Kind::Int, 0},
        {"coins_earned", Kind::Float, 0.0}},
       5},
      {"level failed (no obstacles)",
       [](LevelManager& lm) {
         // The level manager is shared by all the rows, so the names left by the previous row must
         // be cleared before a level without obstacles can be tested. The Obstacle key is then
         // absent.
         lm.obstacleNames.clear();
         lm.LoseGame();
       },
       "Level Failed",
       {{"fb_level", Kind::Text, "5"}, {"Average_FPS", Kind::Int, 0}},
       5},
      {"experiment: size",
       [](LevelManager&) { LogExperiment(ExperimentValue::Size, 2); },
       "Experiment",
       {{"Size", Kind::Text, "2"}},
       2},
      {"experiment: frequency",
       [](LevelManager&) { LogExperiment(ExperimentValue::AdFrequency, 15); },
       "Experiment",
       {{"ad_frequency", Kind::Text, "15"}},
       15},
      {"experiment: sensitivity",
       [](LevelManager&) { LogExperiment(ExperimentValue::Sensitivity, 0.015f); },
       "Experiment",
       {{"Sensitivity", Kind::Text, "0.015"}},
       0.015},
      {"mission complete",
       [](LevelManager&) { LogMissionEvent("mission_complete", "KillEnemy"); },
       "mission_complete",
       {{"mission_type", Kind::Text, "KillEnemy"}, {"fb_level", Kind::Int, 4}},
       5},
      {"mission claimed",
       [](LevelManager&) { LogMissionEvent("mission_claimed", "HeadShot"); },
       "mission_claimed",
       {{"mission_type", Kind::Text, "HeadShot"}, {"fb_level", Kind::Int, 4}},
       5},
      {"third skin, through a video",
       [](LevelManager&) { LogSkinClaimed("Flame", PurchaseType::Rv, 3); },
       "SkinClaimed",
       {{"SkinName", Kind::Text, "Flame"},
        {"fb_level", Kind::Int, 4},
        {"purchase_type", Kind::Text, "rv"},
        {"total_skins_claimed", Kind::Int, 3}},
       3},
      {"skin from the gear drop",
       [](LevelManager&) { LogSkinClaimed("Ice", std::nullopt, 4); },
       "SkinClaimed",
       {{"SkinName", Kind::Text, "Ice"}, {"fb_level", Kind::Int, 4}, {"total_skins_claimed", Kind::Int, 4}},
       4},
      {"gear bought with coins",
       [](LevelManager&) { LogGearClaimed("Cap", "Hat", PurchaseType::Coins, 2); },
       "gear_claimed",
       {{"Name", Kind::Text, "Cap"},
        {"Type", Kind::Text, "Hat"},
        {"fb_level", Kind::Int, 4},
        {"total_gears_claimed", Kind::Int, 2},
        {"purchase_type", Kind::Text, "coins"}},
       2},
  };

  Platform();
  auto& lm = AddLevelManager();
  // Lets the level manager get through its first frame before any row runs; whatever that records
  // is cleared at the start of the loop.
  Frames(1);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Set again for every row, so no row depends on what an earlier action did to the stored
    // level.
    SaveManager::SetHighestLevel(5);
    // Clearing comes directly before the action, so the single analytics record found afterwards
    // must be this row's.
    trace.records.clear();
    row.send(lm);
    const auto sent = trace.Of("analytics");
    // An action that sends nothing, or sends twice, ends the test here, before the first record is
    // read.
    ASSERT_EQ(sent.size(), 1u);
    const nlohmann::json& event = sent[0].fields;
    EXPECT_EQ(event.at("name"), row.name);
    // A tolerance is needed because some values start as floats: 0.015f widened to double is not
    // exactly 0.015, though it is far closer than 1e-6.
    EXPECT_NEAR(event.at("value").get<double>(), row.value, 1e-6);
    const nlohmann::json& params = event.at("params");
    // Equal counts, together with every expected key being present, mean that no extra key was
    // sent. This is what catches a purchase_type on the gear-drop skin, which has no purchase.
    EXPECT_EQ(params.size(), row.params.size()) << params.dump();
    for (const Param& p : row.params) {
      // Asserted because the lookups below need the key to exist.
      ASSERT_TRUE(params.contains(p.key)) << p.key;
      EXPECT_TRUE(HasKind(params.at(p.key), p.kind)) << p.key << " = " << params.at(p.key).dump();
      EXPECT_EQ(params.at(p.key), p.value) << p.key;
    }
  }
}

}  // namespace
