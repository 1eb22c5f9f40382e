/*
 * Decodes one UTF-8 sequence per call. On entry pos must be below text.size(); it moves on by at
 * least one byte, so a caller's loop to the end finishes.
 */
#include "app/fonts/utf8.h"

namespace app::fonts {

std::uint32_t NextCodepoint(std::string_view text, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  int extra = 0;
  std::uint32_t cp = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    ++pos;
    return 0xFFFD;
  }
  // The text ends inside the sequence: the rest is consumed as a single U+FFFD.
  if (pos + static_cast<std::size_t>(extra) >= text.size()) {
    pos = text.size();
    return 0xFFFD;
  }
  for (int i = 1; i <= extra; ++i) {
    const unsigned char next = byte(pos + static_cast<std::size_t>(i));
    if ((next & 0xC0) != 0x80) {
      // Stops at the offending byte so that it is decoded next: E2 41 42 reads as U+FFFD, A, B.
      pos += static_cast<std::size_t>(i);
      return 0xFFFD;
    }
    // Each continuation byte adds six bits: E2 86 BB goes 0x2, 0x86, 0x21BB.
    cp = (cp << 6) | (next & 0x3F);
  }
  pos += static_cast<std::size_t>(extra) + 1;
  return cp;
}

}  // namespace app::fonts
