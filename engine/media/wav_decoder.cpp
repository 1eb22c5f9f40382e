// WAV decoding: RIFF chunks, a "fmt " chunk before the "data" chunk, little-endian throughout.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/content_error.h"
#include "engine/media/audio_clip.h"

namespace engine {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// The limit also keeps the cast of the rate to int in DecodeWav within range.
constexpr std::uint32_t kMaxSampleRate = 384000;

// Shifts build the value the same way on any host byte order and need no alignment: bytes 44 AC
// (hex) give 0xAC44, or 44100.
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const unsigned char* p) {
  // Each byte is widened before its shift, because p[3] << 24 as a plain int could run into the
  // sign bit.
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

struct Format {
  std::uint16_t tag = 0;
  std::uint16_t channels = 0;
  std::uint32_t sampleRate = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bits = 0;
};

// Checks what the rest of the decoder relies on: a returned Format has one or two channels, one of
// three encodings and a block size above zero. The caller must have made sure that size bytes are
// present at p.
Format ReadFormat(const unsigned char* p, std::uint32_t size, const std::string& label) {
  if (size < 16) throw ContentError(label, "", "", "not a valid WAV file: its format chunk is too short");
  Format f;
  f.tag = U16(p);
  f.channels = U16(p + 2);
  f.sampleRate = U32(p + 4);
  f.blockAlign = U16(p + 12);
  f.bits = U16(p + 14);
  if (f.tag == kFormatExtensible) {
    // The real format is the first two bytes of the sub-format GUID.
    if (size < 26)
      throw ContentError(label, "", "", "not a valid WAV file: its extended format chunk is too short");
    // With the tag replaced, the checks below and ReadSamples treat an extended file like a plain
    // one.
    f.tag = U16(p + 24);
  }
  if (f.channels != 1 && f.channels != 2) {
    throw ContentError(label, "", "",
                       "has " + std::to_string(f.channels) + " channels; only mono and stereo play");
  }
  if (f.sampleRate == 0 || f.sampleRate > kMaxSampleRate) {
    throw ContentError(label, "", "",
                       "has an impossible sample rate of " + std::to_string(f.sampleRate) + " Hz");
  }
  const bool supported =
      (f.tag == kFormatPcm && (f.bits == 8 || f.bits == 16)) || (f.tag == kFormatFloat && f.bits == 32);
  if (!supported) {
    const std::string kind = f.tag == kFormatPcm     ? std::to_string(f.bits) + "-bit PCM"
                             : f.tag == kFormatFloat ? std::to_string(f.bits) + "-bit float"
                                                     : "format " + std::to_string(f.tag);
    throw ContentError(label, "", "", "uses " + kind + "; save it as 8- or 16-bit PCM or 32-bit float");
  }
  // 16-bit stereo needs 2 * (16 / 8) = 4 bytes a frame. The match also rules out zero, by which
  // DecodeWav would otherwise divide.
  if (f.blockAlign != f.channels * (f.bits / 8)) {
    throw ContentError(label, "", "", "not a valid WAV file: its block size does not match its format");
  }
  return f;
}

// Keeps the samples interleaved as stored. It does no bounds check: p must hold frames *
// blockAlign bytes, which DecodeWav has established.
std::vector<float> ReadSamples(const Format& f, const unsigned char* p, std::size_t frames) {
  const std::size_t count = frames * f.channels;
  std::vector<float> out(count);
  for (std::size_t i = 0; i < count; ++i) {
    if (f.tag == kFormatFloat) {
      const std::uint32_t bits = U32(p + i * 4);
      float value;
      // Copying the bits keeps the stored float as it is, without scaling or clamping.
      std::memcpy(&value, &bits, sizeof value);
      out[i] = value;
    } else if (f.bits == 16) {
      // The cast to a signed type brings back negative values: 0x8000 becomes -32768 and then
      // -1.0, while 0x7FFF ends just below 1.0.
      out[i] = static_cast<float>(static_cast<std::int16_t>(U16(p + i * 2))) / 32768.0f;
    } else {
      // 8-bit samples are unsigned around 128: 0 gives -1.0, 128 gives 0.0 and 255 gives 127 /
      // 128, about 0.992.
      out[i] = (static_cast<float>(p[i]) - 128.0f) / 128.0f;
    }
  }
  return out;
}

}  // namespace

AudioClip DecodeWav(std::string_view bytes, const std::string& label) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
    throw ContentError(label, "", "", "not a WAV file (no RIFF/WAVE header)");
  }
  bool haveFormat = false;
  Format format;
  std::size_t at = 12;
  // A chunk header takes 8 bytes; fewer left over end the walk. The condition also keeps size -
  // bodyAt from wrapping below zero.
  while (at + 8 <= size) {
    const unsigned char* chunk = data + at;
    const std::uint32_t chunkSize = U32(chunk + 4);
    const std::size_t bodyAt = at + 8;
    const std::size_t available = size - bodyAt;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (chunkSize > available) throw ContentError(label, "", "", "is cut short inside its format chunk");
      format = ReadFormat(data + bodyAt, chunkSize, label);
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat)
        throw ContentError(label, "", "", "not a valid WAV file: sample data comes before the format");
      if (chunkSize > available) {
        throw ContentError(label, "", "",
                           "is cut short: " + std::to_string(chunkSize) + " bytes of samples announced, " +
                               std::to_string(available) + " present");
      }
      // With 4-byte frames, 10 bytes leave 2 over and are refused. An empty chunk passes and gives
      // zero frames.
      if (chunkSize % format.blockAlign != 0) {
        throw ContentError(label, "", "", "is cut short: its samples end inside a frame");
      }
      const std::size_t frames = chunkSize / format.blockAlign;
      return AudioClip(label, static_cast<int>(format.sampleRate), format.channels,
                       ReadSamples(format, data + bodyAt, frames));
    }
    // Chunks are padded to an even size.
    at = bodyAt + chunkSize + (chunkSize & 1u);
  }
  throw ContentError(label, "", "",
                     haveFormat ? "has no sample data" : "not a valid WAV file: no format chunk");
}

}  // namespace engine
