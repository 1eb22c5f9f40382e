#pragma once
// Registers every game component, record and static with the engine's reflection, so content can
// name them and tools can inspect them. Idempotent.
namespace Torvex {

void RegisterGameTypes();

}  // namespace Torvex
