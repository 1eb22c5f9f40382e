/*
 * Gives a button its click sound and its press animation. ButtonPressAnimHandler turns press and
 * release events into the animator's "pressed" flag, and ButtonPressLook reads that flag in Update
 * and scales the children, so the two meet only through the animator. ButtonSound works apart from
 * them, from the click event.
 */
#include "game/screens/button_feedback.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "game/progress/save_manager.h"

namespace Torvex {

void ButtonSound::Awake() {
  if (!audioSource) {
    engine::AudioSource* own = gameObject().GetComponent<engine::AudioSource>();
    audioSource = own != nullptr ? own : &gameObject().AddComponent<engine::AudioSource>();
  }
  if (auto* button = gameObject().GetComponent<engine::Button>())
    click_ = button->onClick.Attach([this] { PlaySound(); });
}

void ButtonSound::PlaySound() {
  // The switch is read at every click, so a changed setting applies to buttons that already exist.
  if (SaveManager::SoundOn() == 0 || !audioSource || !buttonPressClip) return;
  audioSource->clip = buttonPressClip;
  audioSource->Play();
}

void ButtonSound::Reflect(engine::TypeBuilder<ButtonSound>& t) {
  t.Field("audioSource", &ButtonSound::audioSource)
      .Field("buttonPressClip", &ButtonSound::buttonPressClip)
      .Operation("PlaySound", &ButtonSound::PlaySound);
}

void ButtonPressAnimHandler::Awake() {
  if (!anim) anim = gameObject().GetComponent<engine::Animator>();
  if (auto* control = gameObject().GetComponent<engine::Selectable>()) {
    pressed_ = control->onPressed.Attach([this] { OnPress(); });
    released_ = control->onReleased.Attach([this] { OnRelease(); });
  }
}

void ButtonPressAnimHandler::OnPress() {
  if (anim) anim->SetBool("pressed", true);
}

void ButtonPressAnimHandler::OnRelease() {
  if (anim) anim->SetBool("pressed", false);
}

void ButtonPressAnimHandler::Reflect(engine::TypeBuilder<ButtonPressAnimHandler>& t) {
  t.Field("anim", &ButtonPressAnimHandler::anim)
      .Operation("OnPress", &ButtonPressAnimHandler::OnPress)
      .Operation("OnRelease", &ButtonPressAnimHandler::OnRelease);
}

void ButtonPressLook::Awake() {
  if (!anim) anim = gameObject().GetComponent<engine::Animator>();
  // Rest scales are taken once, here, so children added later are not scaled. Apply multiplies
  // these stored values, which keeps repeated calls from compounding.
  parts_.clear();
  for (engine::GameObject* child : gameObject().children())
    parts_.push_back({child, child->transform().localScale()});
}

void ButtonPressLook::Update() {
  const float target = anim && anim->GetBool("pressed") ? 1.0f : 0.0f;
  if (amount == target) return;
  // With 0.06 s, a frame of 0.015 s moves the amount by 0.25, so a full press takes about four
  // frames. A duration of 0 or less finishes in one step and avoids the division.
  const float step = seconds > 0 ? static_cast<float>(time().unscaledDeltaTime) / seconds : 1.0f;
  // Clamping lands the amount exactly on 0 or 1, which the equality check above needs in order to
  // stop.
  amount = target > amount ? std::min(target, amount + step) : std::max(target, amount - step);
  Apply();
}

void ButtonPressLook::OnDisable() {
  // Resets without easing, so the children do not stay partly shrunk while the component is off.
  amount = 0;
  Apply();
}

void ButtonPressLook::Apply() {
  // Halfway through a press to 0.9, the factor is 0.95.
  const float factor = engine::Lerp(1.0f, pressedScale, amount);
  for (const Part& part : parts_) {
    if (engine::GameObject* object = part.object.Get()) object->transform().SetLocalScale(part.rest * factor);
  }
}

void ButtonPressLook::Reflect(engine::TypeBuilder<ButtonPressLook>& t) {
  t.Field("pressedScale", &ButtonPressLook::pressedScale)
      .Field("seconds", &ButtonPressLook::seconds)
      .State("anim", &ButtonPressLook::anim)
      .State("amount", &ButtonPressLook::amount);
}

}  // namespace Torvex
