#pragma once
// A content rule `torvex validate` applies to every scene, template and data asset: a number field
// named as a span of time (`lifetime`, `duration`, `time`, or a name ending in `Lifetime`,
// `Duration`, `Delay`, `Seconds` or `Time`) is never negative: a negative wait or lifetime means
// "at once" or "never" depending on the code that reads it, and neither is what the designer meant.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/content_error.h"

namespace engine {

bool IsTimeSpanName(std::string_view field);

// Errors for every negative time span in the objects of a scene or template file (`root` is the
// scene's {"objects": [...]} or the template's root object).
std::vector<ContentError> NegativeTimeSpansInObjects(const nlohmann::json& root, const std::string& file);
// The same for a data asset's fields.
std::vector<ContentError> NegativeTimeSpansInAsset(const nlohmann::json& asset, const std::string& file);

}  // namespace engine
