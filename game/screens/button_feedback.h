#pragma once
// The small pieces every button carries: the click sound and the press animation (the handler that
// sets the animator's "pressed" flag, and the look that follows the flag).
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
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

// The pressed look: while the animator beside it has "pressed" on, what the button shows (its direct
// children: label, icon) shrinks to `pressedScale` of its size, easing over `seconds` of real time (so
// it works in slow motion) and back when the flag goes off. The button's own rectangle keeps its size,
// so a press that ends near its edge still counts. Switched off or hidden, the children are whole.
class ButtonPressLook : public engine::Component {
 public:
  float pressedScale = 0.9f;
  float seconds = 0.06f;

  engine::Ref<engine::Animator> anim;  // taken when created
  float amount = 0;                    // 0 released … 1 fully pressed

  static void Reflect(engine::TypeBuilder<ButtonPressLook>& t);

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  struct Part {
    engine::Ref<engine::GameObject> object;
    engine::Vec3 rest;
  };
  void Apply();
  std::vector<Part> parts_;
};

}  // namespace Torvex
