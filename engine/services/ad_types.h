#pragma once
// Plain values the ad service hands to its callers.
#include <string>

namespace engine::services {

// Whether a consent dialog applies where the player is, as the service reports it when it starts.
enum class ConsentDialogState { kUnknown = 0, kApplies = 1, kDoesNotApply = 2 };

struct AdServiceConfiguration {
  ConsentDialogState consentDialogState = ConsentDialogState::kUnknown;
};

enum class BannerPosition {
  kTopLeft,
  kTopCenter,
  kTopRight,
  kCentered,
  kCenterLeft,
  kCenterRight,
  kBottomLeft,
  kBottomCenter,
  kBottomRight,
};

struct BannerColor {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
};

struct AdReward {
  std::string label;
  int amount = 0;
};

// Where the cross-promotion rectangle sits: percent of the screen, rotation in degrees.
struct CrossPromoRect {
  float xPercent = 0.0f, yPercent = 0.0f, widthPercent = 0.0f, heightPercent = 0.0f, rotationDegrees = 0.0f;
};

// Error codes the load-failed and display-failed events carry.
inline constexpr int kAdErrorNoFill = 204;         // the network had no ad to give
inline constexpr int kAdErrorNotReady = -24;       // show asked while no ad of that unit was loaded
inline constexpr int kAdErrorDisplayFailed = -23;  // the ad could not be put on screen
inline constexpr int kAdErrorNotInitialised = -1;  // load asked before the service started

}  // namespace engine::services
