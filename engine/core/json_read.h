#pragma once
// Every JSON file the game reads (scenes, templates, data assets, materials, animation, scenarios,
// service settings) goes through here, so each gets the same checks: well-formed text, valid UTF-8,
// numbers a double can hold, no key given twice in one object, and a bounded nesting depth (code
// that walks the result recursively never runs out of stack). Any fault is a ContentError naming
// the file, the line and column, and the key where it was found.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// Far deeper than any content or scenario; shallow enough for every recursive walk of the result.
inline constexpr int kMaxJsonNesting = 200;

// Parses `text`; `fileLabel` names it in errors. Throws ContentError.
nlohmann::json ParseJsonText(std::string_view text, const std::string& fileLabel);

}  // namespace engine
