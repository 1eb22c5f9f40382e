// `torvex validate` refuses negative spans of time wherever a scene, template or data asset holds one.
#include "engine/scene/time_span_check.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(TimeSpanCheck, NegativeSpansAreFoundOnComponentsSetsNestedRecordsAndAssets) {
  // count and speed are negative too but are no spans of time, and the trail's 0.2 and 1 are
  // allowed, so four of the values here are expected as errors.
  const nlohmann::json scene = nlohmann::json::parse(R"({"name": "Level1", "objects": [
      {"name": "Sparks", "components": [{"type": "ParticleSystem", "lifetime": -1, "count": -3}]},
      {"name": "Holder", "children": [
         {"name": "Enemy", "components": [{"type": "EnemyController", "shootDelay": -0.5, "speed": -2}]}]},
      {"template": "characters/enemy", "name": "Enemy2", "set": {"EnemyController": {"reloadTime": -1}}},
      {"name": "Trail", "components": [{"type": "TrailRenderer", "time": 0.2,
                                        "waves": [{"waitSeconds": 1}, {"waitSeconds": -4}]}]}]})");
  const std::vector<ContentError> errors = NegativeTimeSpansInObjects(scene, "scenes/Level1.json");
  struct Where {
    const char* object;
    const char* field;
  };
  // An object is named by its path from the top level. The field says where the value stands: the
  // component and its field, with "set." in front for an override and an index for a list, so
  // waves[1] is the second wave, the one with -4.
  const Where expected[] = {
      {"Sparks", "ParticleSystem.lifetime"},
      {"Holder/Enemy", "EnemyController.shootDelay"},
      {"Enemy2", "set.EnemyController.reloadTime"},
      {"Trail", "TrailRenderer.waves[1].waitSeconds"},
  };
  // Asserted before the loop, which uses the number of errors to index expected.
  ASSERT_EQ(errors.size(), std::size(expected));
  for (std::size_t i = 0; i < errors.size(); ++i) {
    EXPECT_EQ(errors[i].file(), "scenes/Level1.json");
    EXPECT_EQ(errors[i].object(), expected[i].object);
    EXPECT_EQ(errors[i].field(), expected[i].field);
    EXPECT_NE(errors[i].message().find("cannot be negative"), std::string::npos);
  }

  // An asset has no component, so the field stands alone; damage is negative but reports nothing.
  const nlohmann::json asset =
      nlohmann::json::parse(R"({"type": "GunData", "fireDuration": -1, "damage": -2})");
  const std::vector<ContentError> assetErrors = NegativeTimeSpansInAsset(asset, "data/guns/pistol.json");
  ASSERT_EQ(assetErrors.size(), 1u);
  EXPECT_EQ(assetErrors[0].field(), "fireDuration");
}

TEST(TimeSpanCheck, NamesOfSpansOfTime) {
  for (const char* name : {"lifetime", "duration", "time", "shootDelay", "watchSeconds", "slowMotionTime",
                           "fadeDuration", "popupLifetime"}) {
    EXPECT_TRUE(IsTimeSpanName(name)) << name;
  }
  // A name counts by its last word, as in shootDelay or popupLifetime: timeScale only starts with
  // one, and times and delayed merely contain one.
  for (const char* name : {"speed", "count", "timeScale", "times", "delayed", "lifetimes"}) {
    EXPECT_FALSE(IsTimeSpanName(name)) << name;
  }
}

}  // namespace
}  // namespace engine
