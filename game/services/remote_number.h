#pragma once
// Reading a remote variable's text as a number, as the device's number parsing does: blanks around
// it and a leading "+" are allowed, the decimal separator is "."; anything else, an empty text, or a
// value that is not finite reads as no number.
#include <optional>
#include <string_view>

namespace Torvex {

std::optional<float> ParseRemoteNumber(std::string_view text);

}  // namespace Torvex
