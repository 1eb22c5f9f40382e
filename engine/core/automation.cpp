/*
 * Holds process-wide hooks that the setters replace and the queries read. Until a hook is set, its
 * query answers nullopt or nullptr, while the ad manager starts out allowed.
 */
#include "engine/core/automation.h"

namespace engine::automation {
namespace {
// Built on the first call, so a setter run during another file's static initialization still finds
// a constructed object.
PrefsTypeResolver& Resolver() {
  static PrefsTypeResolver resolver;
  return resolver;
}
AutopilotFactory& Factory() {
  static AutopilotFactory factory;
  return factory;
}
}  // namespace

void SetPrefsTypeResolver(PrefsTypeResolver resolver) { Resolver() = std::move(resolver); }
std::optional<PrefsType> DeclaredPrefsType(std::string_view key) {
  return Resolver() ? Resolver()(key) : std::nullopt;
}
namespace {
bool g_adManagerAllowed = true;
}
void SetAdManagerAllowed(bool allowed) { g_adManagerAllowed = allowed; }
bool AdManagerAllowed() { return g_adManagerAllowed; }

void SetAutopilotFactory(AutopilotFactory factory) { Factory() = std::move(factory); }
std::unique_ptr<Autopilot> MakeAutopilot(const AutopilotOptions& options) {
  return Factory() ? Factory()(options) : nullptr;
}

}  // namespace engine::automation
