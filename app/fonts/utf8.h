#pragma once
// UTF-8 as content texts are written.
#include <cstdint>
#include <string_view>

namespace app::fonts {

// The next code point of `text` from `pos` (advancing it); malformed bytes read as U+FFFD.
std::uint32_t NextCodepoint(std::string_view text, std::size_t& pos);

}  // namespace app::fonts
