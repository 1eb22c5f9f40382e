#include <gtest/gtest.h>

#include "engine/core/content_error.h"
#include "engine/media/animator.h"
#include "tests/engine/media/media_test_support.h"

namespace engine {
namespace {

using namespace media_test;

std::shared_ptr<const AnimatorController> Controller(const char* json) {
  return ParseAnimatorController(nlohmann::json::parse(json), "animation/test.json", "animation/test.json");
}

const char* kEnemy = R"({"parameters": {"MoveSpeed": 0.5, "Dead": false, "Shoot": "trigger"},
                         "states": ["Idle", "Walk"]})";
const char* kGunEnemy = R"({"name": "GunEnemy", "parameters": {"MoveSpeed": 0, "Aim": true},
                            "states": ["Aim", "Shoot"], "defaultState": "Shoot"})";

class AnimatorTest : public ::testing::Test {
 protected:
  World world;
  GameObject& object = world.CreateObject("Enemy");
  Animator& anim = object.AddComponent<Animator>();
};

TEST(AnimatorControllerFile, ReadsParametersAndStates) {
  auto c = Controller(kEnemy);
  EXPECT_EQ(c->name, "animation/test.json");
  ASSERT_EQ(c->parameters.items.size(), 3u);
  EXPECT_EQ(c->parameters.Find("MoveSpeed")->type, AnimatorParameterType::Float);
  EXPECT_EQ(c->parameters.Find("Dead")->type, AnimatorParameterType::Bool);
  EXPECT_EQ(c->parameters.Find("Shoot")->type, AnimatorParameterType::Trigger);
  EXPECT_EQ(c->entryState(), "Idle");
  EXPECT_EQ(Controller(kGunEnemy)->entryState(), "Shoot");
  EXPECT_EQ(Controller(kGunEnemy)->name, "GunEnemy");
}

TEST(AnimatorControllerFile, RejectsWhatItCannotRead) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {R"({"parameters": {"Speed": "fast"}})", "parameters.Speed"},
      {R"({"parameters": [1, 2]})", "parameters"},
      {R"({"states": ["Idle", "Idle"]})", "states"},
      {R"({"states": ["Idle"], "defaultState": "Run"})", "defaultState"},
      {R"({"clips": []})", "clips"},
      {R"({"type": "Material"})", "type"},
  };
  for (const auto& [json, field] : cases) {
    try {
      Controller(json);
      ADD_FAILURE() << "accepted " << json;
    } catch (const ContentError& e) {
      EXPECT_EQ(e.file(), "animation/test.json") << json;
      EXPECT_EQ(e.field(), field) << json << ": " << e.what();
    }
  }
}

TEST_F(AnimatorTest, StartsFromTheControllersDefaultsAndKeepsWhatIsSet) {
  anim.SetRuntimeAnimatorController(Controller(kEnemy));
  EXPECT_FLOAT_EQ(anim.GetFloat("MoveSpeed"), 0.5f);
  EXPECT_FALSE(anim.GetBool("Dead"));
  EXPECT_EQ(anim.currentState(), "Idle");

  anim.SetFloat("MoveSpeed", 3);
  anim.SetBool("Dead", true);
  EXPECT_FLOAT_EQ(anim.GetFloat("MoveSpeed"), 3);
  EXPECT_TRUE(anim.GetBool("Dead"));

  // A declared parameter keeps its type.
  anim.SetBool("MoveSpeed", true);
  anim.SetFloat("Dead", 2);
  EXPECT_FLOAT_EQ(anim.GetFloat("MoveSpeed"), 3);
  EXPECT_TRUE(anim.GetBool("Dead"));
  EXPECT_FALSE(anim.GetBool("MoveSpeed"));

  // One the controller does not declare is added.
  anim.SetBool("View", true);
  EXPECT_TRUE(anim.GetBool("View"));
  EXPECT_FALSE(anim.GetBool("Missing"));
  EXPECT_EQ(anim.GetFloat("Missing"), 0.0f);

  anim.SetTrigger("Shoot");
  EXPECT_TRUE(anim.IsTriggerSet("Shoot"));
  anim.ResetTrigger("Shoot");
  EXPECT_FALSE(anim.IsTriggerSet("Shoot"));
}

TEST_F(AnimatorTest, WorksWithoutAController) {
  anim.SetBool("View", true);
  anim.SetFloat("MoveSpeed", 1.5f);
  EXPECT_TRUE(anim.GetBool("View"));
  EXPECT_FLOAT_EQ(anim.GetFloat("MoveSpeed"), 1.5f);
  EXPECT_EQ(anim.currentState(), "");
}

TEST_F(AnimatorTest, SwappingTheControllerStartsAgainFromItsDefaults) {
  anim.SetRuntimeAnimatorController(Controller(kEnemy));
  anim.SetFloat("MoveSpeed", 3);
  anim.SetBool("View", true);
  auto gun = Controller(kGunEnemy);
  anim.SetRuntimeAnimatorController(gun);
  EXPECT_EQ(anim.runtimeAnimatorController(), gun);
  EXPECT_EQ(anim.GetFloat("MoveSpeed"), 0.0f);
  EXPECT_TRUE(anim.GetBool("Aim"));
  EXPECT_FALSE(anim.HasParameter("Dead"));
  EXPECT_FALSE(anim.HasParameter("View"));
  EXPECT_EQ(anim.currentState(), "Shoot");
}

TEST_F(AnimatorTest, DeactivationForgetsUnlessToldToKeepTheState) {
  anim.SetRuntimeAnimatorController(Controller(kEnemy));
  anim.SetBool("Dead", true);

  anim.SetEnabled(false);  // the component's own switch pauses only
  anim.SetEnabled(true);
  EXPECT_TRUE(anim.GetBool("Dead"));

  object.SetActive(false);
  object.SetActive(true);
  EXPECT_FALSE(anim.GetBool("Dead"));

  anim.keepAnimatorStateOnDisable = true;
  anim.SetBool("Dead", true);
  object.SetActive(false);
  object.SetActive(true);
  EXPECT_TRUE(anim.GetBool("Dead"));
}

TEST_F(AnimatorTest, StateClockFollowsScaledTimeTimesSpeed) {
  anim.SetRuntimeAnimatorController(Controller(kEnemy));
  anim.Play("Walk");
  Frames(world, 1);  // Start
  EXPECT_TRUE(anim.IsInState("Walk"));
  world.SetTimeScale(0.5f);
  anim.speed = 2;
  const float before = anim.stateTime();
  Frames(world, 3);
  EXPECT_NEAR(anim.stateTime() - before, 0.3f, 1e-5);

  anim.StartPlayback();
  Frames(world, 2);
  EXPECT_NEAR(anim.stateTime() - before, 0.3f, 1e-5);
  anim.StopPlayback();
  EXPECT_FALSE(anim.isInPlayback());

  anim.SetEnabled(false);
  Frames(world, 2);
  EXPECT_NEAR(anim.stateTime() - before, 0.3f, 1e-5);

  anim.Play("Idle");
  EXPECT_EQ(anim.stateTime(), 0.0f);
}

}  // namespace
}  // namespace engine
