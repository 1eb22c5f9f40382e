/*
 * Enters the home screens' components and two gun records in the shared type registry, each under
 * a text name equal to its class name. The names are plain strings, so renaming a class does not
 * change them, and content that refers to a type by name depends on them staying as they are.
 */
#include "game/screens/home_screens_types.h"

#include "engine/core/reflect.h"
#include "game/screens/instruction_canvas_manager.h"
#include "game/screens/level_display_manager.h"
#include "game/screens/scroll_rect_snap.h"
#include "game/screens/stage_icon.h"
#include "game/screens/start_canvas.h"
#include "game/screens/tabs_canvas.h"
#include "game/screens/title_canvas.h"
#include "game/screens/tutorial_canvas.h"
#include "game/screens/tutorial_text_handler.h"
#include "game/shops/gun_category_obj.h"

namespace Torvex {

void RegisterHomeScreensTypes() {
  auto& registry = engine::TypeRegistry::Get();
  // The text must match what content uses; the compiler cannot check it against the class.
  registry.RegisterComponent<TabsCanvas>("TabsCanvas");
  registry.RegisterComponent<TitleCanvas>("TitleCanvas");
  registry.RegisterComponent<StartCanvas>("StartCanvas");
  registry.RegisterComponent<TutorialCanvas>("TutorialCanvas");
  registry.RegisterComponent<TutorialTextHandler>("TutorialTextHandler");
  registry.RegisterComponent<InstructionCanvasManager>("InstructionCanvasManager");
  registry.RegisterComponent<StageIcon>("StageIcon");
  registry.RegisterComponent<LevelDisplayManager>("LevelDisplayManager");
  registry.RegisterComponent<ScrollRectSnap>("ScrollRectSnap");
  // The tab bar reads the gun categories' upgrade costs; a category lists its guns.
  registry.RegisterRecord<GunItemObj>("GunItemObj");
  registry.RegisterRecord<GunCategoryObj>("GunCategoryObj");
}

}  // namespace Torvex
