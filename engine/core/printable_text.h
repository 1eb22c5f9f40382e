#pragma once
// Text from outside (content, scenarios, stored preferences) shown in a message or a trace line:
// invalid UTF-8 becomes U+FFFD, NUL and other control bytes are escaped ("\x00", "\n"), and a
// very long value is cut in the middle with the number of bytes left out, so one bad field can
// never flood a terminal or break a JSON line.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::size_t kShownTextLimit = 200;

// The text as it may be shown: valid UTF-8, control bytes escaped, at most about `limit` bytes.
std::string PrintableText(std::string_view text, std::size_t limit = kShownTextLimit);

// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view text);

// Invalid UTF-8 sequences replaced by U+FFFD; everything else kept as it is.
std::string ValidUtf8(std::string_view text);

}  // namespace engine
