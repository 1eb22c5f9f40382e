#pragma once

namespace Torvex {

// Registers the progress components (CurrencyManager, CurrencyCanvas) for content, and the
// SaveManager statics and resets for scenarios. Safe to call more than once.
void RegisterProgressTypes();

}  // namespace Torvex
