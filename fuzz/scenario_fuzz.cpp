// Scenario files: read and checked up front, or refused with a message naming the key or step.
#include <cstdint>

#include "app/sim/scenario.h"
#include "engine/core/content_error.h"
#include "engine/core/json_read.h"
#include "engine/core/printable_text.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const nlohmann::json json = engine::ParseJsonText(torvex_fuzz::AsText(data, size), "fuzz.json");
    const app::sim::Scenario scenario = app::sim::ParseScenario(json);
    // Every step value is bounded: a step never asks for more frames than an int holds.
    for (const app::sim::Step& step : scenario.steps) {
      if (step.seconds / scenario.dt > 2e9 || step.timeout / scenario.dt > 2e9) __builtin_trap();
    }
  } catch (const engine::ContentError& e) {
    if (!engine::IsValidUtf8(e.what())) __builtin_trap();
  } catch (const app::sim::ScenarioError& e) {
    if (!engine::IsValidUtf8(e.what())) __builtin_trap();
  }
  return 0;
}
