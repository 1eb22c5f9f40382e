/*
 * Makes arbitrary bytes fit to show as text, with SequenceLength deciding what counts as
 * well-formed UTF-8 for the validating and the copying functions alike. ValidUtf8 only replaces
 * malformed bytes and leaves control characters alone; PrintableText also escapes those and
 * shortens long input by cutting out its middle.
 */
#include "engine/core/printable_text.h"

#include <cstdint>
#include <cstdio>

namespace engine {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the well-formed UTF-8 sequence starting at text[i], or 0 when there is none.
std::size_t SequenceLength(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
  const std::uint8_t lead = byte(i);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  std::uint8_t low = 0x80, high = 0xBF;  // allowed range of the second byte
  // Leads 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII; they
  // end in the final else, as do stray continuation bytes.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
  } else {
    return 0;
  }
  // Must come before the reads below, which would otherwise run past the end on a truncated
  // sequence.
  if (i + length > text.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  }
  return length;
}

void AppendEscaped(std::string& out, char c) {
  switch (c) {
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    default: {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned>(static_cast<std::uint8_t>(c)));
      out += code;
    }
  }
}

// Appends text[from, to) made printable; `to` is moved back to a sequence boundary by the caller.
void AppendPrintable(std::string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = SequenceLength(text, i);
    if (length == 0) {
      out += kReplacement;
      // Skips a single byte so that reading resumes at the next possible start: E2 82 41 gives two
      // replacements and then "A".
      ++i;
    } else if (length == 1 && (static_cast<std::uint8_t>(text[i]) < 0x20 || text[i] == 0x7F)) {
      AppendEscaped(out, text[i]);
      ++i;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
}

// The largest index <= at that does not split a multi-byte sequence.
std::size_t Boundary(std::string_view text, std::size_t at) {
  while (at > 0 && at < text.size() && (static_cast<std::uint8_t>(text[at]) & 0xC0) == 0x80) --at;
  return at;
}

}  // namespace

std::string PrintableText(std::string_view text, std::size_t limit) {
  std::string out;
  if (text.size() <= limit) {
    AppendPrintable(out, text);
    return out;
  }
  // The limit counts input bytes, two thirds for the head and one third for the tail: 100 ASCII
  // bytes with a limit of 60 keep 0-39 and 80-99 and report 40 cut. The marker and escapes come on
  // top, so the result can be longer than the limit.
  const std::size_t headEnd = Boundary(text, limit * 2 / 3);
  // Moving back to a boundary may lengthen the tail by a few bytes but keeps its first character
  // whole.
  const std::size_t tailStart = Boundary(text, text.size() - limit / 3);
  AppendPrintable(out, text.substr(0, headEnd));
  out += "...(" + std::to_string(tailStart - headEnd) + " bytes cut)...";
  AppendPrintable(out, text.substr(tailStart));
  return out;
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = SequenceLength(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::string ValidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = SequenceLength(text, i);
    if (length == 0) {
      out += kReplacement;
      ++i;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  return out;
}

}  // namespace engine
