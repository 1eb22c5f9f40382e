#pragma once
// The three kinds of value a preference holds. Shared by the preferences store and the tools that
// type a scenario's initial preferences, so both speak of one type.

namespace engine {

enum class PrefsType { Int, Float, Text };

}  // namespace engine
