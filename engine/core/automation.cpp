#include "engine/core/automation.h"

namespace engine::automation {
namespace {
PrefTypeResolver& Resolver() {
  static PrefTypeResolver resolver;
  return resolver;
}
AutopilotFactory& Factory() {
  static AutopilotFactory factory;
  return factory;
}
}  // namespace

void SetPrefTypeResolver(PrefTypeResolver resolver) { Resolver() = std::move(resolver); }
std::optional<PrefType> DeclaredPrefType(std::string_view key) {
  return Resolver() ? Resolver()(key) : std::nullopt;
}
void SetAutopilotFactory(AutopilotFactory factory) { Factory() = std::move(factory); }
std::unique_ptr<Autopilot> MakeAutopilot() { return Factory() ? Factory()() : nullptr; }

}  // namespace engine::automation
