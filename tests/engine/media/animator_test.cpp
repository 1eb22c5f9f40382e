/*
 * Checks how animator controllers are read from JSON and how an Animator behaves with one, without
 * one and after a swap. Inline JSON goes through Controller() into the parser; the result is
 * either inspected directly or handed to the fixture's Animator. Parameter checks read values back
 * straight after setting them, while the state clock and clips need Frames to advance the world,
 * 0.1 s a frame. Clips are tied to bool parameters by name, so setting the parameter is what
 * starts and stops the movement.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/content_error.h"
#include "engine/media/animator.h"
#include "tests/engine/media/media_test_support.h"

namespace engine {
namespace {

using namespace media_test;

// The text must be well-formed JSON: a syntax error would throw from nlohmann's parser and not as
// the ContentError the tests look for. Both path arguments are the same, so the name fallback and
// the error's file are expected to be the same text.
std::shared_ptr<const AnimatorController> Controller(const char* json) {
  return ParseAnimatorController(nlohmann::json::parse(json), "animation/test.json", "animation/test.json");
}

// Gives no name and no default state, so the name falls back to the path and the entry state to
// the first one listed, Idle. The type of each parameter follows from its JSON value: number, bool
// or the word "trigger".
const char* kEnemy = R"({"parameters": {"MoveSpeed": 0.5, "Dead": false, "Shoot": "trigger"},
                         "states": ["Idle", "Walk"]})";
// Its default state is the second one listed, so an entry state of Shoot can only come from
// defaultState and not from the order.
const char* kGunEnemy = R"({"name": "GunEnemy", "parameters": {"MoveSpeed": 0, "Aim": true},
                            "states": ["Aim", "Shoot"], "defaultState": "Shoot"})";

// Members are initialised in the order declared, and each reference needs the one before it: the
// world makes the object, the object makes the Animator.
class AnimatorTest : public ::testing::Test {
 protected:
  World world;
  GameObject& object = world.CreateObject("Enemy");
  Animator& anim = object.AddComponent<Animator>();
};

TEST(AnimatorControllerFile, ReadsParametersAndStates) {
  auto c = Controller(kEnemy);
  EXPECT_EQ(c->name, "animation/test.json");
  // Ends the test on a wrong count, before the results of Find are dereferenced below.
  ASSERT_EQ(c->parameters.items.size(), 3u);
  EXPECT_EQ(c->parameters.Find("MoveSpeed")->type, AnimatorParameterType::Float);
  EXPECT_EQ(c->parameters.Find("Dead")->type, AnimatorParameterType::Bool);
  EXPECT_EQ(c->parameters.Find("Shoot")->type, AnimatorParameterType::Trigger);
  EXPECT_EQ(c->entryState(), "Idle");
  EXPECT_EQ(Controller(kGunEnemy)->entryState(), "Shoot");
  EXPECT_EQ(Controller(kGunEnemy)->name, "GunEnemy");
}

TEST(AnimatorControllerFile, RejectsWhatItCannotRead) {
  // Pairs a document with the path of the field its error must name. A list index points at the
  // offending key: two keys at time 1 blame the second, "clips.Wave[1].time". A clip needs a
  // declared bool parameter of its own name, so both a missing one and a float one are refused.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {R"({"parameters": {"Speed": "fast"}})", "parameters.Speed"},
      {R"({"parameters": [1, 2]})", "parameters"},
      {R"({"states": ["Idle", "Idle"]})", "states"},
      {R"({"states": ["Idle"], "defaultState": "Run"})", "defaultState"},
      {R"({"clips": []})", "clips"},
      {R"({"clips": {"Wave": [{"time": 1}]}})", "clips.Wave"},  // no such bool parameter
      {R"({"parameters": {"Speed": 0}, "clips": {"Speed": [{"time": 1}]}})", "clips.Speed"},
      {R"({"parameters": {"Wave": false}, "clips": {"Wave": [{"time": 1}, {"time": 1}]}})",
       "clips.Wave[1].time"},
      {R"({"parameters": {"Wave": false}, "clips": {"Wave": [{"time": 1, "position": [0, 1]}]}})",
       "clips.Wave[0].position"},
      {R"({"parameters": {"Wave": false}, "clips": {"Wave": [{"time": 1, "scale": [1, 1, 1]}]}})",
       "clips.Wave[0].scale"},
      {R"({"type": "Material"})", "type"},
  };
  // ADD_FAILURE records the problem and lets the loop go on, so one accepted document does not
  // hide the cases after it.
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
  // Setting with the wrong type changes nothing, and reading with it does not convert: MoveSpeed
  // holds 3, yet GetBool gives false.
  anim.SetFloat("Dead", 2);
  EXPECT_FLOAT_EQ(anim.GetFloat("MoveSpeed"), 3);
  EXPECT_TRUE(anim.GetBool("Dead"));
  EXPECT_FALSE(anim.GetBool("MoveSpeed"));

  // One the controller does not declare is added.
  anim.SetBool("View", true);
  EXPECT_TRUE(anim.GetBool("View"));
  // Reading an unknown name gives false or 0 and raises no error.
  EXPECT_FALSE(anim.GetBool("Missing"));
  EXPECT_EQ(anim.GetFloat("Missing"), 0.0f);

  anim.SetTrigger("Shoot");
  EXPECT_TRUE(anim.IsTriggerSet("Shoot"));
  anim.ResetTrigger("Shoot");
  EXPECT_FALSE(anim.IsTriggerSet("Shoot"));
}

// With no controller there are no declared types, so the setters create the parameters, and the
// current state is an empty string.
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
  // The whole parameter set is replaced. MoveSpeed goes from 3 to the new default 0 although both
  // controllers declare it, and View, added at run time, is dropped.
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

  // Switching the object off, unlike the component, puts the parameters back to the controller's
  // defaults, so Dead is false again.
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
  // Taken after the first frame, so the checks below measure only what later frames add.
  const float before = anim.stateTime();
  Frames(world, 3);
  // 3 frames × 0.1 s × time scale 0.5 × speed 2 = 0.3 s.
  EXPECT_NEAR(anim.stateTime() - before, 0.3f, 1e-5);

  // Playback mode holds the clock still: two more frames leave the difference at 0.3 s.
  anim.StartPlayback();
  Frames(world, 2);
  EXPECT_NEAR(anim.stateTime() - before, 0.3f, 1e-5);
  anim.StopPlayback();
  EXPECT_FALSE(anim.isInPlayback());

  // Playback has been stopped by now, so only the disabled component keeps the clock from moving.
  anim.SetEnabled(false);
  Frames(world, 2);
  EXPECT_NEAR(anim.stateTime() - before, 0.3f, 1e-5);

  // Play takes effect without a frame, even while the component is off, and sets the clock back to
  // 0.
  anim.Play("Idle");
  EXPECT_EQ(anim.stateTime(), 0.0f);
}

// A clip moves the object from where it stood when its parameter turned on, eases into each key in
// turn (scaled time × speed), holds the last, and stops where it is when the parameter turns off.
TEST_F(AnimatorTest, AClipMovesTheObjectWhileItsParameterIsOn) {
  anim.SetRuntimeAnimatorController(Controller(R"({"parameters": {"BlowGun": false},
      "clips": {"BlowGun": [{"time": 1, "position": [0, 2, 0], "rotation": [0, 90, 0]},
                            {"time": 2, "position": [0, 2, 4]}]}})"));
  object.transform().SetLocalPosition({1, 0, 0});
  Frames(world, 5);
  EXPECT_EQ(object.transform().localPosition(), (Vec3{1, 0, 0})) << "no clip plays while the bool is off";

  anim.SetBool("BlowGun", true);
  // Rows add up, and the first frame shows clip time 0. So 1 + 5 frames reach 0.5 s, 11 reach the
  // key at 1 s and 21 the key at 2 s. Key positions are local positions, not offsets from the
  // start: x goes from 1 through 0.5 to 0.
  const struct {
    int frames;  // 0.1 s each, at time scale 1 and speed 1
    Vec3 position;
    float yaw;
  } steps[] = {{1, {1, 0, 0}, 0},      // the clip's first frame: the pose it starts from
               {5, {0.5f, 1, 0}, 45},  // half way to the first key, eased
               {5, {0, 2, 0}, 90},     // at the first key
               {5, {0, 2, 2}, 45},     // half way to the second, whose rotation is none
               {5, {0, 2, 4}, 0},      // at the last key
               {10, {0, 2, 4}, 0}};    // held
  for (const auto& step : steps) {
    Frames(world, step.frames);
    SCOPED_TRACE(anim.clipTime());
    const Vec3 p = object.transform().localPosition();
    EXPECT_NEAR(p.x, step.position.x, 1e-3f);
    EXPECT_NEAR(p.y, step.position.y, 1e-3f);
    EXPECT_NEAR(p.z, step.position.z, 1e-3f);
    // Yaw is measured from the forward vector: 0° along +z and 90° along +x.
    const Vec3 forward = object.transform().forward();
    EXPECT_NEAR(std::atan2(forward.x, forward.z) * kRadToDeg, step.yaw, 0.1f);
  }

  anim.SetBool("BlowGun", false);
  // Moved by hand after the switch-off: a clip still holding its last key would pull the object
  // back to {0, 2, 4}.
  object.transform().SetLocalPosition({5, 5, 5});
  Frames(world, 3);
  EXPECT_EQ(object.transform().localPosition(), (Vec3{5, 5, 5})) << "stopped: the object stays put";
  EXPECT_EQ(anim.playingClip(), nullptr);
}

}  // namespace
}  // namespace engine
