#pragma once
// The ad-mediation service as the game reaches it. One helper, so every screen and manager asks the
// same installed platform.
#include "engine/services/platform.h"

namespace Torvex {

inline engine::services::AdMediation& Ads() { return engine::services::Platform::Get().GetAds(); }

}  // namespace Torvex
