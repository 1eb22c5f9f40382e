#include "game/game_types.h"

#include "engine/core/automation.h"
#include "game/progress/progress_types.h"
#include "game/progress/save_manager.h"

namespace Torvex {
namespace {

// Tools type a scenario's initial preferences by the keys the progress store declares.
std::optional<engine::PrefType> DeclaredPrefType(std::string_view key) {
  auto type = SaveManager::DeclaredType(key);
  if (!type) return std::nullopt;
  switch (*type) {
    case engine::PrefsType::Int: return engine::PrefType::Int;
    case engine::PrefsType::Float: return engine::PrefType::Float;
    case engine::PrefsType::Text: return engine::PrefType::Text;
  }
  return std::nullopt;
}

}  // namespace

void RegisterGameTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterProgressTypes();
  engine::automation::SetPrefTypeResolver(DeclaredPrefType);
}

}  // namespace Torvex
