#pragma once
// A one-off sound for a screen or an effect (the win sting, the enemy's shot, the coin of a kill):
// plays the object's AudioSource once when the object first becomes active, if the player has sound
// on (SaveManager.SoundOn). Without an AudioSource it does nothing. Content: {"type": "SoundCue"} next
// to {"type": "AudioSource", "clip": {"clip": "audio/win.wav"}}.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace Torvex {

class SoundCue final : public engine::Component {
 public:
  // Plays the sound now (an effect shown again, taken from a pool).
  void Play();

  static void Reflect(engine::TypeBuilder<SoundCue>& t);

 protected:
  void Start() override;
};

}  // namespace Torvex
