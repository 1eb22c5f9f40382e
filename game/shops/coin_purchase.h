#pragma once
// Spending coins on something: the balance and what is bought are written in one store transaction,
// so a purchase cut off by a crash or a killed process has changed both or neither.
#include <functional>

namespace Torvex {

// If the balance covers `cost`: spends it through the coin accountant (or directly when the level
// has none), runs `grant` and answers true. Otherwise nothing changes and it answers false.
bool BuyWithCoins(float cost, const std::function<void()>& grant);

}  // namespace Torvex
