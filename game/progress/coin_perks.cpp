/*
 * Holds one replaceable callback and asks it afresh on each query, so perk changes show at once.
 */
#include "game/progress/coin_perks.h"

#include <utility>

namespace Torvex {
namespace {

CoinPerkSource& Source() {
  static CoinPerkSource source;
  return source;
}

}  // namespace

void SetCoinPerkSource(CoinPerkSource source) { Source() = std::move(source); }

CoinPerks CurrentCoinPerks() {
  // Calling an empty std::function would throw.
  if (const CoinPerkSource& source = Source()) {
    if (std::optional<CoinPerks> perks = source()) return *perks;
  }
  return {};
}

}  // namespace Torvex
