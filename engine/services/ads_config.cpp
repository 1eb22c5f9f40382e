/*
 * Turns the "ads" and "remote" JSON values into AdsConfig and RemoteVariables. ParseAdsConfig
 * checks the shape and keys, then hands its sections to ParseInterstitial and ParseRewarded with a
 * longer key path, so an error can point at the key concerned. Absent keys keep the struct
 * defaults. The two name tables serve both directions: ReadChoice goes from text to enum, and
 * ToString goes back through NameOf.
 */
#include "engine/services/ads_config.h"

#include <array>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/services/config_json.h"

namespace engine::services {
namespace {
using detail::Fail;
using detail::KeyPath;

// A new enum value needs a row here; without one the parser refuses its name and ToString gives
// "?".
constexpr std::array<std::pair<const char*, InterstitialDisplay>, 4> kDisplayNames{{
    {"ok", InterstitialDisplay::kOk},
    {"fail", InterstitialDisplay::kFail},
    {"never", InterstitialDisplay::kNever},
    {"late", InterstitialDisplay::kLate},
}};

constexpr std::array<std::pair<const char*, RewardedOutcome>, 3> kOutcomeNames{{
    {"reward", RewardedOutcome::kReward},
    {"close_early", RewardedOutcome::kCloseEarly},
    {"fail_display", RewardedOutcome::kFailDisplay},
}};

// Finds the enum value whose name equals the text exactly, case included. Both failures list the
// accepted names, which for kDisplayNames read "ok", "fail", "never", "late".
template <typename Enum, std::size_t N>
Enum ReadChoice(const nlohmann::json& value, std::string_view path,
                const std::array<std::pair<const char*, Enum>, N>& names) {
  std::string choices;
  for (const auto& [name, unused] : names)
    choices += (choices.empty() ? "\"" : ", \"") + std::string(name) + "\"";
  // Must come before get_ref, which demands a string.
  if (!value.is_string()) Fail(path, "expected one of " + choices + ", got " + detail::KindOf(value));
  const auto& text = value.get_ref<const std::string&>();
  for (const auto& [name, choice] : names) {
    if (text == name) return choice;
  }
  // There is no return after this call, so the function relies on Fail never coming back.
  Fail(path, "expected one of " + choices + ", got " + value.dump());
}

template <typename Enum, std::size_t N>
const char* NameOf(Enum choice, const std::array<std::pair<const char*, Enum>, N>& names) {
  for (const auto& [name, value] : names) {
    if (value == choice) return name;
  }
  return "?";
}

InterstitialBehaviour ParseInterstitial(const nlohmann::json& value, const std::string& path) {
  // contains() is false for anything but an object, so without this check the lookups below would
  // find nothing in a value such as 5.
  detail::RequireObject(value, path);
  detail::RejectUnknownKeys(value, path, {"fill", "display"});
  InterstitialBehaviour behaviour;
  if (value.contains("fill")) behaviour.fill = detail::ReadBool(value.at("fill"), KeyPath(path, "fill"));
  if (value.contains("display"))
    behaviour.display = ReadChoice(value.at("display"), KeyPath(path, "display"), kDisplayNames);
  return behaviour;
}

RewardedBehaviour ParseRewarded(const nlohmann::json& value, const std::string& path) {
  detail::RequireObject(value, path);
  // Keep this list in step with the keys read below: a key missing here is refused before it can
  // be read.
  detail::RejectUnknownKeys(value, path, {"fill", "watchSeconds", "outcome"});
  RewardedBehaviour behaviour;
  if (value.contains("fill")) behaviour.fill = detail::ReadBool(value.at("fill"), KeyPath(path, "fill"));
  if (value.contains("watchSeconds")) {
    const std::string key = KeyPath(path, "watchSeconds");
    behaviour.watchSeconds = detail::ReadNumber(value.at("watchSeconds"), key);
    // Zero is allowed: AdMediation then makes the reward due at the same moment as the displayed
    // event.
    if (behaviour.watchSeconds < 0.0)
      Fail(key, "must not be negative, got " + value.at("watchSeconds").dump());
  }
  if (value.contains("outcome"))
    behaviour.outcome = ReadChoice(value.at("outcome"), KeyPath(path, "outcome"), kOutcomeNames);
  return behaviour;
}
}  // namespace

AdsConfig ParseAdsConfig(const nlohmann::json& value) {
  const std::string path = "ads";
  detail::RequireObject(value, path);
  detail::RejectUnknownKeys(value, path, {"consentDialog", "interstitial", "rewarded"});
  AdsConfig config;
  if (value.contains("consentDialog")) {
    const std::string key = KeyPath(path, "consentDialog");
    const long long state = detail::ReadInteger(value.at("consentDialog"), key);
    // The check runs on the wide integer before the cast, since 3 or -1 would become a
    // ConsentDialogState that matches no enumerator.
    if (state < 0 || state > 2) {
      Fail(key, "expected 0 (undetermined), 1 (applies) or 2 (does not apply), got " +
                    value.at("consentDialog").dump());
    }
    config.consentDialog = static_cast<ConsentDialogState>(state);
  }
  if (value.contains("interstitial")) {
    config.interstitial = ParseInterstitial(value.at("interstitial"), KeyPath(path, "interstitial"));
  }
  if (value.contains("rewarded"))
    config.rewarded = ParseRewarded(value.at("rewarded"), KeyPath(path, "rewarded"));
  return config;
}

RemoteVariables ParseRemoteVariables(const nlohmann::json& value) {
  const std::string path = "remote";
  detail::RequireObject(value, path);
  RemoteVariables variables;
  // Variable names are free, so unlike the ads sections there is no list of known keys; only the
  // values are checked, through ReadText.
  for (const auto& [name, text] : value.items()) {
    variables.emplace(name, detail::ReadText(text, KeyPath(path, name)));
  }
  return variables;
}

// The pointer refers to a string literal, so it stays valid and must not be freed.
const char* ToString(InterstitialDisplay display) { return NameOf(display, kDisplayNames); }
const char* ToString(RewardedOutcome outcome) { return NameOf(outcome, kOutcomeNames); }

}  // namespace engine::services
