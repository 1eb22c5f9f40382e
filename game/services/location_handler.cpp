/*
 * Makes one web lookup and, depending on the answer, changes one saved setting. Start launches a
 * sequence that sends the request, sleeps until the callback has filled a shared slot, then passes
 * a good body on to be parsed and applied. The setting is only ever switched off here, so a failed
 * or unreadable answer leaves the player's choice as it was. Parsing and applying are static and
 * work on any text without a component.
 */
#include "game/services/location_handler.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/platform.h"
#include "game/progress/save_manager.h"

namespace Torvex {

// The start scene may be left before the answer arrives, and the handler must still be there to
// apply it.
void LocationHandler::Awake() { world().KeepAcrossLoads(gameObject()); }

void LocationHandler::Start() { StartSequence("DetectCountry", DetectCountry()); }

engine::Sequence LocationHandler::DetectCountry() {
  auto& platform = engine::services::Platform::Get();
  // The answer may come after this handler is gone: it only reaches the shared result.
  auto answer = std::make_shared<std::optional<engine::services::WebResponse>>();
  platform.GetWeb().Get(platform.GeoLookupUrl(), timeoutSeconds,
                        [answer](const engine::services::WebResponse& response) { *answer = response; });
  // The condition holds a plain pointer: the frame keeps `answer` alive while it waits.
  const auto* slot = answer.get();
  // There is no time limit of its own here: the wait ends only when the callback fills the slot,
  // so a timeout too has to arrive as a response.
  co_await engine::WaitUntil{[slot] { return slot->has_value(); }};
  const engine::services::WebResponse& response = **answer;
  // Set before the error check so that a failed lookup also counts as ended. No wait lies between
  // this and ApplyAnswer, so the sequence does not pause with the answer half handled.
  done_ = true;
  if (response.error != engine::services::WebError::kNone) {
    engine::log::Info("network error");
    co_return;
  }
  ApplyAnswer(response.body);
}

bool LocationHandler::ReadCountry(std::string_view body, Country& out) {
  // With exceptions off, malformed text yields a discarded value, which is not an object, so it is
  // refused below just like an array or a bare number.
  const nlohmann::json json = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (!json.is_object()) return false;
  const std::pair<const char*, std::string*> fields[] = {{"businessName", &out.businessName},
                                                         {"businessWebsite", &out.businessWebsite},
                                                         {"city", &out.city},
                                                         {"continent", &out.continent},
                                                         {"country", &out.country},
                                                         {"countryCode", &out.countryCode},
                                                         {"ipName", &out.ipName},
                                                         {"ipType", &out.ipType},
                                                         {"isp", &out.isp},
                                                         {"lat", &out.lat},
                                                         {"lon", &out.lon},
                                                         {"org", &out.org},
                                                         {"query", &out.query},
                                                         {"region", &out.region},
                                                         {"status", &out.status}};
  for (const auto& [key, field] : fields) {
    // A missing key leaves its member untouched, and `out` is not cleared first, so pass a fresh
    // Country. For example, {"country":"China","lat":35.5} fills country with "China" and lat with
    // "35.5", and the rest stay empty.
    const auto it = json.find(key);
    if (it == json.end()) continue;
    // Numbers (lat, lon) are kept as their text; other kinds are left empty.
    if (it->is_string()) {
      *field = it->get<std::string>();
    } else if (it->is_number()) {
      *field = it->dump();
    }
  }
  return true;
}

void LocationHandler::ApplyAnswer(std::string_view body) {
  Country country;
  if (!ReadCountry(body, country)) return;
  // No trimming or case folding: "CHINA" or a code such as "CN" does not match, nor does the empty
  // text left when "country" is absent.
  if (country.country == "China" || country.country == "china") SaveManager::SetBloodOn(0);
}

void LocationHandler::Reflect(engine::TypeBuilder<LocationHandler>& t) {
  t.Field("timeoutSeconds", &LocationHandler::timeoutSeconds).State("done", &LocationHandler::done_);
}

}  // namespace Torvex
