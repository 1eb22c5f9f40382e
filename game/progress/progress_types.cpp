/*
 * Registers the coin accountant and counter as components under the names content uses, then
 * leaves SaveManager's statics to their own function, as they are no component.
 */
#include "game/progress/progress_types.h"

#include "engine/core/reflect.h"
#include "game/progress/currency_canvas.h"
#include "game/progress/currency_manager.h"
#include "game/progress/save_manager.h"

namespace Torvex {

void RegisterProgressTypes() {
  engine::TypeRegistry& registry = engine::TypeRegistry::Get();
  registry.RegisterComponent<CurrencyManager>("CurrencyManager");
  registry.RegisterComponent<CurrencyCanvas>("CurrencyCanvas");
  RegisterSaveManagerStatics();
}

}  // namespace Torvex
