#include "game/screens/button_feedback.h"

#include "engine/core/game_object.h"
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

}  // namespace Torvex
