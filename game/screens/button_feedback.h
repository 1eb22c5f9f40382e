#pragma once
// The small pieces every button carries: the click sound and the press animation.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/media/animator.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"

namespace Torvex {

// The click: played when the button beside it is pressed, if the sound switch is on. Without an
// `audioSource` it uses (or adds) one on its own object.
class ButtonSound : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> audioSource;
  std::shared_ptr<const engine::AudioClip> buttonPressClip;

  void PlaySound();

  static void Reflect(engine::TypeBuilder<ButtonSound>& t);

 protected:
  void Awake() override;

 private:
  engine::Connection click_;
};

// The press animation: the animator's "pressed" flag follows the finger on the button beside it.
class ButtonPressAnimHandler : public engine::Component {
 public:
  engine::Ref<engine::Animator> anim;

  void OnPress();
  void OnRelease();

  static void Reflect(engine::TypeBuilder<ButtonPressAnimHandler>& t);

 protected:
  void Awake() override;

 private:
  engine::Connection pressed_;
  engine::Connection released_;
};

}  // namespace Torvex
