#pragma once
// Small steps the shop and reward screens share: showing optional objects, setting optional texts,
// creating screens from optional templates, and the level screens they cover while open.
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/scene/template.h"
#include "engine/ui/text.h"

namespace Torvex::shop_screens {

inline void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
inline void SetText(const engine::Ref<engine::Text>& text, std::string value) {
  if (text) text->text = std::move(value);
}
// Creates the screen; a missing or broken template is logged and skipped (nullptr).
engine::GameObject* Create(engine::World& world, const std::shared_ptr<const engine::Template>& tmpl,
                           engine::GameObject* parent = nullptr);
// The topmost object above `object` (the whole screen).
engine::GameObject& TopLevel(engine::GameObject& object);

// The level's own overlays that an open shop screen covers (tutorial, horde timer, boss bar, bullet
// counter), as found now; absent where the level has none.
struct CoveredOverlays {
  engine::Ref<engine::GameObject> gameModeTutCanvas;
  engine::Ref<engine::GameObject> hordeTimerCanvas;
  engine::Ref<engine::GameObject> bossHealthCanvas;
  engine::Ref<engine::GameObject> bulletCountCanvas;
};
CoveredOverlays FindOverlays();

// Shows or hides the camera's post-processing, the level flow's screens (enemy count, retry, level
// display, tabs, settings, tutorial), the title, the given overlays, and the golden gun button
// (shown again only while its offer stands, GoldenGunCanvas::ShowIfOffered).
void ToggleLevelScreens(bool state, const CoveredOverlays& overlays);

// The not-enough-coins screen of the level flow, if it has one.
void ShowNotEnoughCoins(engine::World& world);
// The level flow's win screen template, or null.
std::shared_ptr<const engine::Template> LevelWinCanvas();

}  // namespace Torvex::shop_screens
