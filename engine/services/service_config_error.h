#pragma once
// The error of a bad service setting or scenario value. The message names where the value came
// from and the key ("ads.rewarded.outcome: ..."); it never repeats a secret.
#include <stdexcept>
#include <string>

namespace engine::services {

class ServiceConfigError : public std::runtime_error {
 public:
  explicit ServiceConfigError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine::services
