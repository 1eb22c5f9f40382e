/*
 * Shows the four switches as the save has them and writes every flip back to it. OpenCanvas copies
 * the stored settings into the sliders; from then on a flip is worked out from the slider's
 * position, not from the store, so the sliders have to be filled before a toggle gives the right
 * result. Both paths end in SetSliderColor, which keeps the pictures in step with the slider. The
 * music and sound switches also raise an event after the new value is stored.
 */
#include "game/screens/user_settings_canvas.h"

#include "engine/core/world.h"
#include "engine/services/platform.h"
#include "game/flow/level_manager.h"
#include "game/flow/level_music.h"
#include "game/progress/save_manager.h"
#include "game/screens/shown.h"
#include "game/services/gdpr_manager.h"

namespace Torvex {

void UserSettingsCanvas::SliderSettings::Reflect(engine::TypeBuilder<SliderSettings>& t) {
  t.Field("slider", &SliderSettings::slider)
      .Field("bg", &SliderSettings::bg)
      .Field("handle", &SliderSettings::handle);
}

void UserSettingsCanvas::Awake() { instance = this; }

void UserSettingsCanvas::Start() {
  if (LevelManager::instance) slowMo_ = LevelManager::instance->onSlowMo.Attach([this] { HideCog(); });
}

// The panel animates at normal pace in slow motion.
void UserSettingsCanvas::Update() {
  const float scale = world().timeScale();
  // The inverse of the time scale cancels the slow motion: at a scale of 0.25 the animator runs at
  // speed 4, and 4 x 0.25 is 1. At scale 0 the division is skipped and the last speed stays.
  if (anim && scale > 0) anim->speed = 1 / scale;
}

void UserSettingsCanvas::ShowCog() { SetShown(cog, true); }
void UserSettingsCanvas::HideCog() { SetShown(cog, false); }

void UserSettingsCanvas::OpenCanvas() {
  SetShown(content, true);
  SetSwitch(hapticsSlider, SaveManager::HapticsOn());
  SetSwitch(bloodSlider, SaveManager::BloodOn());
  SetSwitch(musicSlider, SaveManager::MusicOn());
  SetSwitch(soundsSlider, SaveManager::SoundOn());
  SetShown(privatePolicyButton, GDPRManager::isInEu);
}

void UserSettingsCanvas::CloseCanvas() { SetShown(content, false); }

// Only a stored 1 counts as on; any other number shows as off. The slider is set without
// notifying, so filling the screen does not pass for a change made by the player.
void UserSettingsCanvas::SetSwitch(SliderSettings& s, int setting) {
  if (s.slider) s.slider->SetValueWithoutNotify(setting == 1 ? 1.0f : 0.0f);
  SetSliderColor(s);
}

void UserSettingsCanvas::SetSliderColor(const SliderSettings& s) {
  // The exact comparison works because this class sets the slider to 0 or 1 and nothing between. A
  // missing slider counts as off and gives the brown pictures.
  const bool on = s.slider && s.slider->value() == 1;
  if (s.bg) s.bg->sprite = on ? greenSliderBG : brownSliderBG;
  if (s.handle) s.handle->sprite = on ? greenSliderHandle : brownSliderHandle;
}

int UserSettingsCanvas::Toggle(SliderSettings& s) {
  const bool wasOn = s.slider && s.slider->value() == 1;
  // A slider at 1 gives 0 and one at 0 gives 1. With no slider the old state reads as off, so the
  // result is 1.
  const int value = wasOn ? 0 : 1;
  if (s.slider) s.slider->SetValueWithoutNotify(static_cast<float>(value));
  SetSliderColor(s);
  return value;
}

void UserSettingsCanvas::ToggleHaptics() { SaveManager::SetHapticsOn(Toggle(hapticsSlider)); }
void UserSettingsCanvas::ToggleBlood() { SaveManager::SetBloodOn(Toggle(bloodSlider)); }

void UserSettingsCanvas::ToggleMusic() {
  // The setting is stored before the event and the level music call, so whoever reads it in
  // response finds the new value.
  SaveManager::SetMusicOn(Toggle(musicSlider));
  onMusicToggle.Raise();
  if (LevelMusic::instance) LevelMusic::instance->ToggleMusic();
}

void UserSettingsCanvas::ToggleSound() {
  SaveManager::SetSoundOn(Toggle(soundsSlider));
  onSoundToggle.Raise();
}

void UserSettingsCanvas::OpenGDPR() {
  if (GDPRManager::instance) GDPRManager::instance->ShowThirdCanvas();
}

void UserSettingsCanvas::OpenLink(std::string link) { engine::services::Platform::Get().OpenAddress(link); }

void UserSettingsCanvas::Reflect(engine::TypeBuilder<UserSettingsCanvas>& t) {
  t.Field("content", &UserSettingsCanvas::content)
      .Field("cog", &UserSettingsCanvas::cog)
      .Field("hapticsSlider", &UserSettingsCanvas::hapticsSlider)
      .Field("bloodSlider", &UserSettingsCanvas::bloodSlider)
      .Field("musicSlider", &UserSettingsCanvas::musicSlider)
      .Field("soundsSlider", &UserSettingsCanvas::soundsSlider)
      .Field("greenSliderBG", &UserSettingsCanvas::greenSliderBG)
      .Field("greenSliderHandle", &UserSettingsCanvas::greenSliderHandle)
      .Field("brownSliderBG", &UserSettingsCanvas::brownSliderBG)
      .Field("brownSliderHandle", &UserSettingsCanvas::brownSliderHandle)
      .Field("privatePolicyButton", &UserSettingsCanvas::privatePolicyButton)
      .Field("anim", &UserSettingsCanvas::anim)
      .Operation("ShowCog", &UserSettingsCanvas::ShowCog)
      .Operation("HideCog", &UserSettingsCanvas::HideCog)
      .Operation("OpenCanvas", &UserSettingsCanvas::OpenCanvas)
      .Operation("CloseCanvas", &UserSettingsCanvas::CloseCanvas)
      .Operation("ToggleHaptics", &UserSettingsCanvas::ToggleHaptics)
      .Operation("ToggleBlood", &UserSettingsCanvas::ToggleBlood)
      .Operation("ToggleMusic", &UserSettingsCanvas::ToggleMusic)
      .Operation("ToggleSound", &UserSettingsCanvas::ToggleSound)
      .Operation("OpenGDPR", &UserSettingsCanvas::OpenGDPR)
      .Operation("OpenLink", &UserSettingsCanvas::OpenLink);
}

}  // namespace Torvex
