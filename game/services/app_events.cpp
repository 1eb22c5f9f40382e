/*
 * Turns game moments into analytics events. A log function gathers its parameters, reads the
 * highest level from the progress store where the event needs it, and hands name, value and
 * parameters to the platform's analytics at once. Claims, experiments and rewarded videos build a
 * map and share Send, while mission events skip both. Nothing is kept between calls, so the level
 * reported depends on whether the caller logs before or after progress is saved.
 */
#include "game/services/app_events.h"

#include <array>

#include "engine/services/platform.h"
#include "game/progress/general_format.h"
#include "game/progress/saturating_int.h"
#include "game/progress/save_manager.h"

namespace Torvex {
namespace {

using engine::services::AnalyticsParams;

void Send(std::string_view name, float value, const AnalyticsParams& params) {
  engine::services::Platform::Get().GetAnalytics().LogEvent(name, value, params);
}

const char* PurchaseText(PurchaseType type) { return type == PurchaseType::Rv ? "rv" : "coins"; }

}  // namespace

const char* EventName(RewardedVideoEvent event) {
  switch (event) {
    case RewardedVideoEvent::Click:
      return "rv_click";
    case RewardedVideoEvent::Start:
      return "rv_start";
    case RewardedVideoEvent::Complete:
      return "rv_complete";
  }
  // Reached only by a value outside the enum, which then counts as a click.
  return "rv_click";
}

bool PlacementFollowsWin(std::string_view placement) {
  static constexpr std::array kAfterWin = {Placement::CurrencyMultiplier, Placement::GunUpgrade,
                                           Placement::BulletShop,         Placement::GearShop,
                                           Placement::LevelItem,          Placement::Briefcase};
  // Compares the text, not the pointers, so a caller's own copy of a placement name matches too.
  for (std::string_view p : kAfterWin) {
    if (p == placement) return true;
  }
  return false;
}

// With HighestLevel at 8, "gun_upgrade" gives 7 and "Skip" gives 8. A new placement missing from
// kAfterWin silently gets the unreduced level.
int RewardedFbLevel(std::string_view placement) {
  const int highest = SaveManager::HighestLevel();
  return PlacementFollowsWin(placement) ? SaturatingAdd(highest, -1) : highest;
}

void LogRewardedVideo(RewardedVideoEvent event, std::string_view placement) {
  AnalyticsParams params;
  params["placement_type"] = std::string(placement);
  params["fb_level"] = RewardedFbLevel(placement);
  // The value stays the unreduced level even where "fb_level" is one lower.
  Send(EventName(event), static_cast<float>(SaveManager::HighestLevel()), params);
}

void LogExperiment(ExperimentValue which, float value) {
  const char* key = which == ExperimentValue::Size          ? "Size"
                    : which == ExperimentValue::AdFrequency ? "ad_frequency"
                                                            : "Sensitivity";
  AnalyticsParams params;
  // The number travels twice: as text under its own key, and as the event's value.
  params[key] = GeneralFormat(value);
  Send("Experiment", value, params);
}

// Sent at kills: fields, not a map, so nothing is allocated unless the event is recorded.
void LogMissionEvent(std::string_view eventName, std::string_view missionType) {
  const int highest = SaveManager::HighestLevel();
  const engine::services::AnalyticsField params[] = {{"mission_type", missionType},
                                                     {"fb_level", SaturatingAdd(highest, -1)}};
  engine::services::Platform::Get().GetAnalytics().LogEvent(eventName, static_cast<float>(highest), params);
}

void LogSkinClaimed(std::string_view skinName, std::optional<PurchaseType> purchase, int totalSkinsClaimed) {
  AnalyticsParams params;
  params["SkinName"] = std::string(skinName);
  params["fb_level"] = SaturatingAdd(SaveManager::HighestLevel(), -1);
  // Without a purchase the key is left out altogether, not sent as an empty text.
  if (purchase) params["purchase_type"] = std::string(PurchaseText(*purchase));
  params["total_skins_claimed"] = totalSkinsClaimed;
  Send("SkinClaimed", static_cast<float>(totalSkinsClaimed), params);
}

void LogGearClaimed(std::string_view name, std::string_view type, std::optional<PurchaseType> purchase,
                    int totalGearsClaimed) {
  AnalyticsParams params;
  params["Name"] = std::string(name);
  params["Type"] = std::string(type);
  params["fb_level"] = SaturatingAdd(SaveManager::HighestLevel(), -1);
  params["total_gears_claimed"] = totalGearsClaimed;
  if (purchase) params["purchase_type"] = std::string(PurchaseText(*purchase));
  Send("gear_claimed", static_cast<float>(totalGearsClaimed), params);
}

}  // namespace Torvex
