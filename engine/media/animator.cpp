/*
 * Keeps an animator's working copy of its controller's parameters, its state name and its clocks,
 * and moves the object along a pose clip. The setters only record values; Update later advances
 * the clocks by delta time times speed and reads the parameters to pick the clip. Rebind is the
 * shared reset, used both when the controller is swapped and when the object is deactivated.
 */
#include "engine/media/animator.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/media/media_reflect.h"

namespace engine {

void Animator::SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  // Must follow the assignment: clip_ points into the old controller's clip list, which may just
  // have been freed.
  Rebind();
}

// Copies the defaults, so later setters never alter the shared controller. Speed and playback mode
// are kept, and the object stays in the pose it has.
void Animator::Rebind() {
  parameters_.items.clear();
  if (controller_) parameters_ = controller_->parameters;
  state_ = controller_ ? controller_->entryState() : std::string();
  stateTime_ = 0;
  clip_ = nullptr;
  clipTime_ = 0;
}

// Returns an existing parameter even when its type differs from `type`, so callers check the type
// before writing. The reference points into a vector and may dangle once another parameter is
// added.
AnimatorParameter& Animator::Touch(std::string_view name, AnimatorParameterType type) {
  if (AnimatorParameter* existing = parameters_.Find(name)) return *existing;
  AnimatorParameter added;
  added.name = std::string(name);
  added.type = type;
  parameters_.items.push_back(std::move(added));
  return parameters_.items.back();
}

void Animator::SetBool(std::string_view name, bool value) {
  AnimatorParameter& p = Touch(name, AnimatorParameterType::Bool);
  if (p.type == AnimatorParameterType::Bool) p.boolValue = value;
}

// A trigger that is set also reads as true here; only floats are ruled out.
bool Animator::GetBool(std::string_view name) const {
  const AnimatorParameter* p = parameters_.Find(name);
  return p != nullptr && p->type != AnimatorParameterType::Float && p->boolValue;
}

void Animator::SetFloat(std::string_view name, float value) {
  AnimatorParameter& p = Touch(name, AnimatorParameterType::Float);
  if (p.type == AnimatorParameterType::Float) p.floatValue = value;
}

float Animator::GetFloat(std::string_view name) const {
  const AnimatorParameter* p = parameters_.Find(name);
  return p != nullptr && p->type == AnimatorParameterType::Float ? p->floatValue : 0.0f;
}

// The trigger stays set until ResetTrigger or Rebind clears it; Update does not consume it.
void Animator::SetTrigger(std::string_view name) {
  AnimatorParameter& p = Touch(name, AnimatorParameterType::Trigger);
  if (p.type == AnimatorParameterType::Trigger) p.boolValue = true;
}

void Animator::ResetTrigger(std::string_view name) {
  // Looks up without Touch, so resetting an unknown name does not declare it.
  AnimatorParameter* p = parameters_.Find(name);
  if (p != nullptr && p->type == AnimatorParameterType::Trigger) p->boolValue = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
  const AnimatorParameter* p = parameters_.Find(name);
  return p != nullptr && p->type == AnimatorParameterType::Trigger && p->boolValue;
}

// Takes the name as given, without consulting the controller's state list. Parameters and the
// playing clip are untouched.
void Animator::Play(std::string_view state) {
  state_.assign(state);
  stateTime_ = 0;
}

void Animator::Update() {
  // Holds the pose clip as well as the state clock, since both advance below.
  if (inPlayback_) return;
  const float step = time().deltaTime * speed;
  stateTime_ += step;
  UpdateClip(step);
}

void Animator::UpdateClip(float step) {
  const AnimationClip* on = nullptr;
  if (controller_) {
    for (const AnimationClip& clip : controller_->clips.items) {
      if (GetBool(clip.parameter)) {
        on = &clip;
        break;
      }
    }
  }
  // Clips are compared by address, which works because the controller held by controller_ owns
  // them. A change, even in the middle of another clip, starts from the pose the object has now,
  // and the first frame samples at time 0 without adding the step.
  if (on != clip_) {
    clip_ = on;
    clipTime_ = 0;
    clipStart_ = {transform().localPosition(), transform().localRotation()};
  } else if (clip_ != nullptr) {
    clipTime_ += step;
  }
  // With no clip on, the transform is left alone, so other code can move the object.
  if (clip_ == nullptr) return;
  const LocalPose pose = SampleClip(*clip_, clipStart_, clipTime_);
  transform().SetLocalPosition(pose.position);
  transform().SetLocalRotation(pose.rotation);
}

void Animator::OnDisable() {
  // Only a deactivated object forgets: the component's own switch pauses it.
  if (!keepAnimatorStateOnDisable && !gameObject().activeInHierarchy()) Rebind();
}

void Animator::Reflect(TypeBuilder<Animator>& t) {
  t.Accessor(
       "controller", [](const Animator& a) { return a.runtimeAnimatorController(); },
       [](Animator& a, std::shared_ptr<const AnimatorController> c) {
         // Going through the setter runs Rebind, so the parameters and state match the newly
         // assigned controller.
         a.SetRuntimeAnimatorController(std::move(c));
       })
      .Field("speed", &Animator::speed)
      .Field("keepAnimatorStateOnDisable", &Animator::keepAnimatorStateOnDisable)
      .Property("parameters", [](const Animator& a) { return a.parameters(); })
      .Property("currentState", [](const Animator& a) { return a.currentState(); })
      .Property("isInPlayback", [](const Animator& a) { return a.isInPlayback(); })
      .Operation("StartPlayback", &Animator::StartPlayback)
      .Operation("StopPlayback", &Animator::StopPlayback)
      .Operation("Rebind", &Animator::Rebind);
  media_detail::ReflectEnabled(t);
}

}  // namespace engine
