#pragma once
// An app event's line of DataDir()/analytics.jsonl written from its fields, without building JSON
// first: the same text the JSON record dumps, for events sent in the middle of play.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/services/analytics.h"

namespace engine::services {

// Writes the line (without its newline) into `into`, reusing its room. False, with `into` left
// unspecified, when a text would need escaping or there are too many fields: the caller then builds
// the JSON record instead.
bool WriteEventLine(std::string& into, std::string_view name, std::optional<float> value,
                    std::span<const AnalyticsField> params);

}  // namespace engine::services
