#pragma once
// How the simulated ad service behaves in a run, as a scenario's "ads" key describes it:
//   { "consentDialog": 0/1/2,
//     "interstitial": {"fill": bool, "display": "ok"/"fail"/"never"/"late"},
//     "rewarded": {"fill": bool, "watchSeconds": s, "outcome": "reward"/"close_early"/"fail_display"} }
// Every key is optional; a missing one keeps the default below. "ads": false (no ad manager at all)
// is the game's business and never reaches the parser.
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/services/ad_types.h"

namespace engine::services {

enum class InterstitialDisplay {
  kOk,     // displayed shortly after the show, hidden after a while
  kFail,   // the show reports a display failure
  kNever,  // the show consumes the ad and reports nothing at all
  kLate,   // displayed only after a long delay, then hidden after a while
};

enum class RewardedOutcome {
  kReward,       // displayed, reward received after the watch, then hidden
  kCloseEarly,   // displayed, then hidden halfway through the watch without a reward
  kFailDisplay,  // the show reports a display failure
};

struct InterstitialBehaviour {
  bool fill = true;  // false: every load fails with kAdErrorNoFill
  InterstitialDisplay display = InterstitialDisplay::kOk;
};

struct RewardedBehaviour {
  bool fill = true;
  double watchSeconds = 1.0;  // real seconds from displayed to the reward
  RewardedOutcome outcome = RewardedOutcome::kReward;
};

struct AdsConfig {
  ConsentDialogState consentDialog = ConsentDialogState::kDoesNotApply;
  InterstitialBehaviour interstitial;
  RewardedBehaviour rewarded;
};

// Real-time delays of the simulated service (not part of a scenario; tests may shorten them).
struct AdTimings {
  double initSeconds = 0.1;            // initialise → initialised event
  double loadSeconds = 0.5;            // load → loaded / load failed
  double displaySeconds = 0.05;        // show → displayed / display failed
  double lateDisplaySeconds = 1.0;     // show → displayed for "late" interstitials
  double interstitialSeconds = 1.0;    // displayed → hidden for interstitials
  double rewardToHiddenSeconds = 0.1;  // reward received → hidden
  // The desktop: a shown ad stays until the player closes it (AdMediation::CloseAd). An interstitial
  // can be closed `closeButtonSeconds` after it is displayed; a rewarded video at any time, paying
  // only when it was watched for `watchSeconds`.
  bool playerCloses = false;
  double closeButtonSeconds = 3.0;
};

// Remote variables the variable service answers with, name → text.
using RemoteVariables = std::map<std::string, std::string, std::less<>>;

// Both throw ServiceConfigError naming the offending key ("ads.interstitial.display: ...").
AdsConfig ParseAdsConfig(const nlohmann::json& value);
RemoteVariables ParseRemoteVariables(const nlohmann::json& value);

const char* ToString(InterstitialDisplay display);
const char* ToString(RewardedOutcome outcome);

}  // namespace engine::services
