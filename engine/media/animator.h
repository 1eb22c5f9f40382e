#pragma once
// Animation controller state on a scene object (content: {"type": "Animator", "controller":
// {"controller": "animation/enemy.json"}, "speed": 1, "enabled": true}).
//
// The animator holds its controller's parameters (bool, float, trigger), the current state's name and
// how long it has been in it (scaled time × speed, while enabled and active). Setting a parameter the
// controller does not declare adds it with the setter's type, so code and checks read back what was
// set; a declared parameter keeps its type (SetFloat on a bool changes nothing). Swapping the
// controller starts again from the new controller's defaults and entry state.
//
// When its object is deactivated the animator returns to its controller's defaults, unless
// `keepAnimatorStateOnDisable` is set; disabling the component alone keeps everything.
// While a bool parameter that names one of the controller's clips is on, the animator moves its own
// object's local pose along that clip (animation_clip.h); the first clip listed wins when several
// are on.
// StartPlayback/StopPlayback switch the recorder-playback mode a commercial engine offers; here it
// only freezes the state clock.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/media/animator_controller.h"

namespace engine {

class Animator : public Component {
 public:
  float speed = 1;
  bool keepAnimatorStateOnDisable = false;

  const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const { return controller_; }
  void SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller);

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;  // false when absent
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;  // 0 when absent
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;
  bool HasParameter(std::string_view name) const { return parameters_.Find(name) != nullptr; }
  const AnimatorParameterSet& parameters() const { return parameters_; }

  // Enters `state` from its beginning.
  void Play(std::string_view state);
  const std::string& currentState() const { return state_; }
  bool IsInState(std::string_view state) const { return state_ == state; }
  float stateTime() const { return stateTime_; }  // seconds in the current state
  // The clip moving the object now (nullptr when none) and for how long it has played.
  const AnimationClip* playingClip() const { return clip_; }
  float clipTime() const { return clipTime_; }

  void StartPlayback() { inPlayback_ = true; }
  void StopPlayback() { inPlayback_ = false; }
  bool isInPlayback() const { return inPlayback_; }

  // Back to the controller's defaults and entry state.
  void Rebind();

  static void Reflect(TypeBuilder<Animator>& t);

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  AnimatorParameter& Touch(std::string_view name, AnimatorParameterType type);
  void UpdateClip(float step);

  std::shared_ptr<const AnimatorController> controller_;
  AnimatorParameterSet parameters_;
  std::string state_;
  float stateTime_ = 0;
  bool inPlayback_ = false;
  const AnimationClip* clip_ = nullptr;
  float clipTime_ = 0;
  LocalPose clipStart_;
};

}  // namespace engine
