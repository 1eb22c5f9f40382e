/*
 * Start hands over to Play, so the first activation and a later replay pass the same null and
 * sound-setting checks.
 */
#include "game/flow/sound_cue.h"

#include "engine/media/audio_source.h"
#include "game/progress/save_manager.h"

namespace Torvex {

void SoundCue::Start() { Play(); }

void SoundCue::Play() {
  engine::AudioSource* source = GetComponent<engine::AudioSource>();
  if (source != nullptr && SaveManager::SoundOn() == 1) source->Play();
}

void SoundCue::Reflect(engine::TypeBuilder<SoundCue>&) {}

}  // namespace Torvex
