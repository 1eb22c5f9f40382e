#pragma once
// The simulated mobile attribution service. It is only started; the first start of a run counts
// and later starts are ignored (logged), because the consent flow may ask again each time it closes.
#include <optional>
#include <string>

namespace engine::services {

enum class AttributionEnvironment { kSandbox, kProduction };
enum class AttributionLogLevel { kVerbose, kDebug, kInfo, kWarn, kError, kAssert, kSuppress };

struct AttributionConfig {
  std::string appToken;  // 12 lower-case letters; a build setting, never logged
  AttributionEnvironment environment = AttributionEnvironment::kProduction;
  bool allowSuppressLogLevel = false;
  AttributionLogLevel logLevel = AttributionLogLevel::kInfo;
  bool sendInBackground = false;
};

class Attribution {
 public:
  // True when this call started the service. A malformed app token does not start it.
  bool Start(const AttributionConfig& config);

  bool IsStarted() const { return started_.has_value(); }
  const std::optional<AttributionConfig>& StartedWith() const { return started_; }
  int StartRequests() const { return requests_; }

 private:
  std::optional<AttributionConfig> started_;
  int requests_ = 0;
};

const char* ToString(AttributionEnvironment environment);

}  // namespace engine::services
