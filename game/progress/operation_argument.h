#pragma once
// Reading the argument of a bindable operation (from a control's "arg" or a scenario) as content
// fields are read; errors name the operation.
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/content_error.h"
#include "engine/core/field_codec.h"

namespace Torvex {

template <typename T>
T OperationArgument(const nlohmann::json& argument, const char* operation) {
  T value{};
  engine::NullBindContext context;
  try {
    engine::FieldCodec<T>::Bind(value, argument, context);
  } catch (const engine::ContentError& e) {
    throw engine::ContentError("", "", operation, "bad argument: " + e.message());
  }
  return value;
}

// A count-up's [prevCount, currentCount].
inline std::pair<float, float> CountsArgument(const nlohmann::json& argument, const char* operation) {
  const auto counts = OperationArgument<std::vector<float>>(argument, operation);
  if (counts.size() != 2) {
    throw engine::ContentError("", "", operation, "bad argument: expected [prevCount, currentCount]");
  }
  return {counts[0], counts[1]};
}

}  // namespace Torvex
