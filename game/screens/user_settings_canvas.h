#pragma once
// The settings screen, created with every level: four switches (vibration, blood, music, sound), the
// button to the consent settings (only where consent applies) and legal links. Its cog opens it and
// hides from the start of the bullet's slow motion until the level is loaded again. A switch that is
// on shows the green pictures, one that is off the brown ones; every change is stored at once and
// lasts across runs. Switching music tells the level music to follow; sounds already playing are not
// cut, every sound checks the sound switch when it starts.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/media/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"

namespace Torvex {

class UserSettingsCanvas : public engine::Component {
 public:
  static inline engine::Ref<UserSettingsCanvas> instance;

  using SettingsHandler = engine::Event<>;

  // One switch: a two-position slider (0 or 1) and the two images its state recolours.
  struct SliderSettings {
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Image> bg;
    engine::Ref<engine::Image> handle;

    static void Reflect(engine::TypeBuilder<SliderSettings>& t);
  };

  // --- level design data (template) ---
  engine::Ref<engine::GameObject> content;
  engine::Ref<engine::GameObject> cog;
  SliderSettings hapticsSlider;
  SliderSettings bloodSlider;
  SliderSettings musicSlider;
  SliderSettings soundsSlider;
  std::shared_ptr<const engine::Sprite> greenSliderBG;
  std::shared_ptr<const engine::Sprite> greenSliderHandle;
  std::shared_ptr<const engine::Sprite> brownSliderBG;
  std::shared_ptr<const engine::Sprite> brownSliderHandle;
  engine::Ref<engine::GameObject> privatePolicyButton;
  engine::Ref<engine::Animator> anim;

  SettingsHandler onMusicToggle;
  SettingsHandler onSoundToggle;

  void ShowCog();
  void HideCog();
  void OpenCanvas();
  void CloseCanvas();
  void ToggleHaptics();
  void ToggleBlood();
  void ToggleMusic();
  void ToggleSound();
  void SetSliderColor(const SliderSettings& s);
  void OpenGDPR();
  void OpenLink(std::string link);

  static void Reflect(engine::TypeBuilder<UserSettingsCanvas>& t);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  // Flips a switch, recolours it and returns the new setting (1 on, 0 off).
  int Toggle(SliderSettings& s);
  void SetSwitch(SliderSettings& s, int setting);

  engine::Connection slowMo_;
};

}  // namespace Torvex
