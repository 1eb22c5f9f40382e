#pragma once
// Every app event the game sends to the social analytics service, built in one place so each name,
// key, type and value is written once. Callers name the moment; these functions read the progress
// store for "fb_level" and the value when the event is sent.
//
//   rewarded videos   "rv_click", "rv_start", "rv_complete": "placement_type" (text), "fb_level" (int),
//                     value HighestLevel. "fb_level" is HighestLevel − 1 for offers made after a win
//                     (the store has moved on) and HighestLevel for offers about the level in progress;
//                     RewardedFbLevel holds the table.
//   experiment        "Experiment" with one text parameter ("Size", "ad_frequency", "Sensitivity"),
//                     value the remote value.
//   missions          "mission_complete", "mission_claimed": "mission_type" (text), "fb_level" (int,
//                     HighestLevel − 1), value HighestLevel.
//   bullet skins      "SkinClaimed": "SkinName", "fb_level" (HighestLevel − 1), "purchase_type" ("rv" or
//                     "coins", absent for the gear drop), "total_skins_claimed" (int); value the total.
//   gear              "gear_claimed": "Name", "Type", "fb_level", "total_gears_claimed", "purchase_type";
//                     value the total.
// The two level events ("fb_mobile_level_achieved", "Level Failed") are built by the level flow.
#include <optional>
#include <string>
#include <string_view>

namespace Torvex {

// Placements of the rewarded offers ("placement_type").
namespace Placement {
inline constexpr const char* CurrencyMultiplier = "currency_multiplier";  // win screen
inline constexpr const char* Skip = "Skip";                               // lose screen
inline constexpr const char* Wanted = "wanted";                           // VIP offer
inline constexpr const char* GunUpgrade = "gun_upgrade";                  // gun upgrade offer
inline constexpr const char* GoldenGun = "golden_gun";                    // golden gun offer
inline constexpr const char* BulletShop = "bullet_shop";                  // item shop, bullet skin
inline constexpr const char* GearShop = "gear_shop";                      // item shop, gear
inline constexpr const char* LevelItem = "level_item";                    // random skin unlock, gear drop
inline constexpr const char* GoldenKey = "golden_key";                    // golden chest
inline constexpr const char* Briefcase = "briefcase";                     // briefcase
}  // namespace Placement

// The three rewarded-video events of one offer.
enum class RewardedVideoEvent { Click, Start, Complete };
const char* EventName(RewardedVideoEvent event);  // "rv_click", "rv_start", "rv_complete"

// True for the placements whose offer follows a won level ("fb_level" = HighestLevel − 1).
bool PlacementFollowsWin(std::string_view placement);
int RewardedFbLevel(std::string_view placement);

void LogRewardedVideo(RewardedVideoEvent event, std::string_view placement);

enum class ExperimentValue { Size, AdFrequency, Sensitivity };
void LogExperiment(ExperimentValue which, float value);

void LogMissionEvent(std::string_view eventName, std::string_view missionType);  // complete / claimed

enum class PurchaseType { Rv, Coins };
// `purchase` absent: the gear drop, which sends no "purchase_type". Call after the total has grown.
void LogSkinClaimed(std::string_view skinName, std::optional<PurchaseType> purchase, int totalSkinsClaimed);
void LogGearClaimed(std::string_view name, std::string_view type, std::optional<PurchaseType> purchase,
                    int totalGearsClaimed);

}  // namespace Torvex
