/*
 * Turns the number shown on a list entry into a scene to load. The label's text is the only store
 * of the level number: SetLevel writes it and LoadLevel parses it back.
 */
#include "game/devtools/level_select_debug.h"

#include <charconv>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"

namespace Torvex {

void LevelSelectDebug::Awake() { Label(); }

engine::Text* LevelSelectDebug::Label() {
  // Looked up on demand because SetLevel runs before Awake; later calls reuse the reference.
  if (!textRef) textRef = GetComponentInChildren<engine::Text>(true);
  return textRef.Get();
}

void LevelSelectDebug::SetLevel(int number, int buildIndexOfLevel1) {
  firstLevelBuildIndex = buildIndexOfLevel1;
  if (engine::Text* label = Label()) label->text = std::to_string(number);
}

void LevelSelectDebug::LoadLevel() {
  const std::string text = Label() != nullptr ? textRef->text : std::string();
  int level = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), level);
  auto* scenes = world().GetModule<engine::SceneManager>();
  const int buildIndex = firstLevelBuildIndex + level - 1;
  // Level 3 with level 1 at build index 2 gives index 4. The end check refuses text such as "12a",
  // where parsing stops after 12.
  if (error != std::errc{} || end != text.data() + text.size() || level < 1 || scenes == nullptr ||
      scenes->SceneNameAt(buildIndex).empty()) {
    engine::log::Warning("Level select: no level '" + text + "' to load");
    return;
  }
  scenes->LoadScene(buildIndex);
}

void LevelSelectDebug::Reflect(engine::TypeBuilder<LevelSelectDebug>& t) {
  t.State("textRef", &LevelSelectDebug::textRef)
      .State("firstLevelBuildIndex", &LevelSelectDebug::firstLevelBuildIndex)
      .Operation("LoadLevel", &LevelSelectDebug::LoadLevel);
}

}  // namespace Torvex
