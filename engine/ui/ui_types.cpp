/*
 * Enters the UI components in the shared type registry, each under the string passed with it, then
 * sets up sprite loading. A new UI component needs its header and a line here, placed after its
 * base if it has one.
 */
#include "engine/ui/ui_types.h"

#include "engine/core/reflect.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/page_view.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite_loader.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_pulse.h"

namespace engine {

void RegisterUiTypes() {
  TypeRegistry& registry = TypeRegistry::Get();
  // Bases before the types built on them.
  registry.RegisterComponent<Canvas>("Canvas");
  registry.RegisterComponent<CanvasGroup>("CanvasGroup");
  registry.RegisterComponent<RectTransform>("RectTransform");
  registry.RegisterComponent<Graphic>("Graphic");
  // The second template argument names the base, so this line relies on Graphic having been
  // entered above; the Selectable family below follows the same pattern.
  registry.RegisterComponent<Text, Graphic>("Text");
  registry.RegisterComponent<Image, Graphic>("Image");
  registry.RegisterComponent<Selectable>("Selectable");
  registry.RegisterComponent<Button, Selectable>("Button");
  registry.RegisterComponent<Slider, Selectable>("Slider");
  registry.RegisterComponent<Scrollbar, Selectable>("Scrollbar");
  registry.RegisterComponent<ScrollRect>("ScrollRect");
  registry.RegisterComponent<PageView>("PageView");
  registry.RegisterComponent<UiPulse>("UiPulse");
  RegisterSpriteLoader();
}

}  // namespace engine
