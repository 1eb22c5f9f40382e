#pragma once
// The region check, once per run (it sits in the start scene and keeps itself across loads). When it
// first becomes active it asks the geolocation service (the address is a setting) for the player's
// country; an answer naming "China" or "china" switches blood effects off (the player may switch
// them on again in the settings). A network error or timeout writes "network error" to the log; an
// answer that is not a JSON object with a text "country" changes nothing.
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/sequence.h"

namespace Torvex {

class LocationHandler : public engine::Component {
 public:
  // --- level design data ---
  float timeoutSeconds = 10;  // real seconds the lookup may take

  // The geolocation answer; only `country` is used.
  struct Country {
    std::string businessName, businessWebsite, city, continent, country, countryCode, ipName, ipType, isp,
        lat, lon, org, query, region, status;
  };

  // Applies an answer's text: blood off for the exact country names "China" and "china".
  static void ApplyAnswer(std::string_view body);
  // The answer read into a Country; false when it is not a JSON object.
  static bool ReadCountry(std::string_view body, Country& out);

  // Whether the lookup has ended (answered or failed).
  bool Done() const { return done_; }

  static void Reflect(engine::TypeBuilder<LocationHandler>& t);

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Sequence DetectCountry();
  bool done_ = false;
};

}  // namespace Torvex
