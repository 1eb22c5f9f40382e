// The settings screen's switches (colours, stored values, what they switch), the cog, the consent
// button, the click sound and the store review prompt.
#include <gmock/gmock.h>

#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/flow/level_music.h"
#include "game/screens/android_review_prompt_canvas.h"
#include "game/screens/button_feedback.h"
#include "game/screens/switch_look.h"
#include "game/screens/user_settings_canvas.h"
#include "game/services/gdpr_manager.h"
#include "tests/game/flow/level_test_support.h"

namespace {

using Torvex::SaveManager;
using Torvex::UserSettingsCanvas;

// Every sample is zero, so the clip makes no sound. Only the name matters to the checks: the
// button test reads it back from the "clip" field of the recorded sound.
std::shared_ptr<const engine::AudioClip> Clip(const char* name) {
  return std::make_shared<engine::AudioClip>(name, 8000, 1, std::vector<float>(800, 0.0f));
}

// A settings canvas wired by hand, with its content panel, cog, consent button and four switches.
// The tests call the canvas methods directly in place of taps, then compare the widgets with the
// values held by SaveManager.
class SettingsTest : public level_test::LevelTest {
 protected:
  // The base set-up runs first because the world and the level manager come from it. The single
  // frame comes last, after every field is assigned, so whatever the components do on their first
  // frame finds complete references.
  void SetUp() override {
    LevelTest::SetUp();
    lm = &AddLevelManager();
    auto& root = world->CreateObject("UserSettingsCanvas");
    canvas = &root.AddComponent<UserSettingsCanvas>();
    canvas->content = &world->CreateObject("Content", &root);
    // Starting inactive gives the opening test something to prove: the content can only be active
    // later because OpenCanvas turned it on.
    canvas->content->SetActive(false);
    canvas->cog = &world->CreateObject("Cog", &root);
    canvas->privatePolicyButton = &world->CreateObject("Privacy", canvas->content.Get());
    // All four switches get the same parts. Whole numbers keep a slider at exactly 0 or 1, which
    // Green compares without a tolerance.
    for (auto* s :
         {&canvas->hapticsSlider, &canvas->bloodSlider, &canvas->musicSlider, &canvas->soundsSlider}) {
      auto& row = world->CreateObject("Switch", canvas->content.Get());
      s->slider = &row.AddComponent<engine::Slider>();
      s->slider->SetWholeNumbers(true);
      s->bg = &row.AddComponent<engine::Image>();
      s->handle = &world->CreateObject("Handle", &row).AddComponent<engine::Image>();
    }
    // Four separate sprite objects, because the checks compare pointers. Sharing one between two
    // roles would make green and brown impossible to tell apart.
    canvas->greenSliderBG = green;
    canvas->greenSliderHandle = greenHandle;
    canvas->brownSliderBG = brown;
    canvas->brownSliderHandle = brownHandle;
    Frames(1);
  }
  // Both statics outlive the world, so a value left here would leak into the next test: the region
  // flag would change the consent button, and the music instance would point at a destroyed
  // component.
  void TearDown() override {
    Torvex::GDPRManager::isInEu = false;
    Torvex::LevelMusic::instance = nullptr;
    LevelTest::TearDown();
  }
  // True when the switch shows green, false when brown; fails on a mix.
  static bool Green(const UserSettingsCanvas::SliderSettings& s, const UserSettingsCanvas& c) {
    // The background alone decides the answer, and the handle and slider must then agree with it.
    // A green background over a slider at 0 still returns true, but the value check below records
    // a failure.
    const bool green = s.bg->sprite == c.greenSliderBG;
    EXPECT_EQ(s.handle->sprite, green ? c.greenSliderHandle : c.brownSliderHandle);
    EXPECT_EQ(s.slider->value(), green ? 1 : 0);
    // "Not green" is weaker than "brown": a background that was never assigned would also get
    // here, so the brown sprite is checked explicitly.
    if (!green) {
      EXPECT_EQ(s.bg->sprite, c.brownSliderBG);
    }
    return green;
  }

  Torvex::LevelManager* lm = nullptr;
  UserSettingsCanvas* canvas = nullptr;
  std::shared_ptr<const engine::Sprite> green = std::make_shared<engine::Sprite>("green_bg.png");
  std::shared_ptr<const engine::Sprite> greenHandle = std::make_shared<engine::Sprite>("green_handle.png");
  std::shared_ptr<const engine::Sprite> brown = std::make_shared<engine::Sprite>("brown_bg.png");
  std::shared_ptr<const engine::Sprite> brownHandle = std::make_shared<engine::Sprite>("brown_handle.png");
};

// The stored values alternate 1, 0, 1, 0, so a switch that read its neighbour's setting would show
// the wrong colour.
TEST_F(SettingsTest, OpeningShowsEachSwitchGreenWhenOnAndBrownWhenOff) {
  SaveManager::SetHapticsOn(1);
  SaveManager::SetBloodOn(0);
  SaveManager::SetMusicOn(1);
  SaveManager::SetSoundOn(0);
  canvas->OpenCanvas();
  EXPECT_TRUE(canvas->content->activeSelf());
  EXPECT_TRUE(Green(canvas->hapticsSlider, *canvas));
  EXPECT_FALSE(Green(canvas->bloodSlider, *canvas));
  EXPECT_TRUE(Green(canvas->musicSlider, *canvas));
  EXPECT_FALSE(Green(canvas->soundsSlider, *canvas));
  canvas->CloseCanvas();
  EXPECT_FALSE(canvas->content->activeSelf());
}

// The table pairs each toggle with its own slider and its own stored getter, so a toggle wired to
// another switch's slider or setting fails under the name of its case.
TEST_F(SettingsTest, EachToggleFlipsItsSwitchItsColourAndItsStoredSetting) {
  struct Case {
    const char* name;
    // Member pointers let one loop drive all four switches: the method is called through the
    // canvas, and the slider field is picked from the same object.
    void (UserSettingsCanvas::*toggle)();
    UserSettingsCanvas::SliderSettings UserSettingsCanvas::*slider;
    int (*setting)();
  };
  const Case cases[] = {
      {"vibration", &UserSettingsCanvas::ToggleHaptics, &UserSettingsCanvas::hapticsSlider,
       &SaveManager::HapticsOn},
      {"blood", &UserSettingsCanvas::ToggleBlood, &UserSettingsCanvas::bloodSlider, &SaveManager::BloodOn},
      {"music", &UserSettingsCanvas::ToggleMusic, &UserSettingsCanvas::musicSlider, &SaveManager::MusicOn},
      {"sound", &UserSettingsCanvas::ToggleSound, &UserSettingsCanvas::soundsSlider, &SaveManager::SoundOn},
  };
  // One opening serves all the cases. Each case toggles twice, 1 to 0 and back to 1, so it leaves
  // the canvas as the next one expects it.
  canvas->OpenCanvas();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.setting(), 1);  // every switch starts on
    (canvas->*c.toggle)();
    EXPECT_EQ(c.setting(), 0);
    EXPECT_FALSE(Green(canvas->*c.slider, *canvas));
    (canvas->*c.toggle)();
    EXPECT_EQ(c.setting(), 1);
    EXPECT_TRUE(Green(canvas->*c.slider, *canvas));
  }
}

// The order of toggles is the point here. Music goes off, on, off, on while sound goes off and on
// in between, which gives the four music and two sound notifications counted at the end.
TEST_F(SettingsTest, MusicStopsAtOnceAndComesBackOnlyWithSoundOn) {
  auto& object = world->CreateObject("LevelMusic");
  auto& source = object.AddComponent<engine::AudioSource>();
  auto& music = object.AddComponent<Torvex::LevelMusic>();
  music.audioSource = &source;
  music.normalMusic = Clip("music");
  // Looping rules out the clip simply running out, so a source that has stopped must have been
  // stopped by a toggle.
  source.loop = true;
  Frames(1);
  ASSERT_TRUE(source.isPlaying());
  int musicToggles = 0, soundToggles = 0;
  auto a = canvas->onMusicToggle.Attach([&] { ++musicToggles; });
  auto b = canvas->onSoundToggle.Attach([&] { ++soundToggles; });
  canvas->OpenCanvas();

  canvas->ToggleMusic();
  EXPECT_FALSE(source.isPlaying());
  canvas->ToggleSound();  // sound off
  canvas->ToggleMusic();  // music on, sound off: stays silent
  EXPECT_FALSE(source.isPlaying());
  // Sound is on again here, but nothing is asserted yet. The test only requires playback once
  // music has also been switched off and on.
  canvas->ToggleSound();
  canvas->ToggleMusic();
  canvas->ToggleMusic();  // off and on again with sound on
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(musicToggles, 4);
  EXPECT_EQ(soundToggles, 2);
}

// The canvas is opened a second time without being closed, so OpenCanvas has to set the button
// from the flag on each call and not just the first.
TEST_F(SettingsTest, TheConsentButtonShowsOnlyWhereConsentApplies) {
  for (bool inEu : {false, true}) {
    Torvex::GDPRManager::isInEu = inEu;
    canvas->OpenCanvas();
    EXPECT_EQ(canvas->privatePolicyButton->activeSelf(), inEu);
  }
}

// The first check matters: without it, a cog that was hidden from the start would pass.
TEST_F(SettingsTest, TheCogHidesWhenSlowMotionBegins) {
  EXPECT_TRUE(canvas->cog->activeSelf());
  lm->InvokeSlowMoEvent();
  EXPECT_FALSE(canvas->cog->activeSelf());
}

// Two clicks on the same button, with the sound setting changed in between, must leave exactly one
// sound record. The count is asserted before the first record is read, since indexing an empty
// list would be undefined.
TEST_F(SettingsTest, ButtonsClickOnlyWithSoundOn) {
  auto& object = world->CreateObject("Button");
  auto& button = object.AddComponent<engine::Button>();
  auto& sound = object.AddComponent<Torvex::ButtonSound>();
  sound.buttonPressClip = Clip("audio/button_click.wav");
  button.Click();
  SaveManager::SetSoundOn(0);
  button.Click();
  const auto sounds = trace.Of("sound");
  ASSERT_EQ(sounds.size(), 1u) << "one click, with the sound switch on only";
  EXPECT_EQ(sounds[0].fields.at("clip"), "audio/button_click.wav");
}

// Setting the value without a notification means no change callback can help. SwitchLook has to
// read the slider itself during the frame that follows.
TEST_F(SettingsTest, ASwitchShowsItsStateWhoeverChangedIt) {
  auto& object = world->CreateObject("Switch");
  auto& slider = object.AddComponent<engine::Slider>();
  slider.SetWholeNumbers(true);
  slider.SetValue(1);
  auto& background = object.AddComponent<engine::Image>();
  auto& handleObject = world->CreateObject("Handle", &object);
  auto& handleRect = handleObject.AddComponent<engine::RectTransform>();
  auto& look = object.AddComponent<Torvex::SwitchLook>();
  look.handle = &handleObject.AddComponent<engine::Image>();
  look.onBackground = green;
  look.offBackground = brown;
  look.onHandle = greenHandle;
  look.offHandle = brownHandle;
  // The sequence 1, 0, 1 starts from the value the slider already has, then crosses in both
  // directions, so the look is checked at rest as well as on each change.
  for (const float value : {1.0f, 0.0f, 1.0f}) {
    slider.SetValueWithoutNotify(value);
    Frames(1);
    const bool on = value == 1;
    EXPECT_EQ(background.sprite, on ? green : brown);
    EXPECT_EQ(look.handle->sprite, on ? greenHandle : brownHandle);
    // The handle's position has to follow the state along with the sprites: x is 40 when on and
    // -40 when off.
    EXPECT_FLOAT_EQ(handleRect.anchoredPosition.x, on ? 40.0f : -40.0f);
  }
}

TEST_F(SettingsTest, RatingOpensTheStorePageAndClosesThePrompt) {
  auto& prompt =
      world->CreateObject("AndroidReviewPromptCanvas").AddComponent<Torvex::AndroidReviewPromptCanvas>();
  prompt.RateApp();
  const auto urls = trace.Of("url");
  ASSERT_EQ(urls.size(), 1u);
  // The expected address is asked from the platform, not written out here, so the test holds for
  // whatever store page is configured.
  EXPECT_EQ(urls[0].fields.at("address"), engine::services::Platform::Get().StorePageAddress());
  EXPECT_FALSE(prompt.gameObject().activeSelf());
}

}  // namespace
