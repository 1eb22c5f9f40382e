#pragma once
// Helpers of the media tests: a trace sink that keeps records, WAV bytes made in memory, a scratch
// folder, and a world that advances in fixed real frames.
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "tests/support/scratch_dir.h"

namespace engine::media_test {

// Installs itself as the trace sink while it lives.
class TraceRecorder final : public TraceSink {
 public:
  TraceRecorder() { trace::SetSink(this); }
  ~TraceRecorder() override { trace::SetSink(nullptr); }
  void Write(std::string_view kind, nlohmann::json fields) override {
    records.emplace_back(std::string(kind), std::move(fields));
  }

  std::vector<nlohmann::json> Of(std::string_view kind) const {
    std::vector<nlohmann::json> out;
    for (const auto& [k, fields] : records) {
      if (k == kind) out.push_back(fields);
    }
    return out;
  }

  std::vector<std::pair<std::string, nlohmann::json>> records;
};

inline void PutU16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}
inline void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
inline void PutChunk(std::string& out, std::string_view id, std::string_view body) {
  out.append(id);
  PutU32(out, static_cast<std::uint32_t>(body.size()));
  out.append(body);
  if (body.size() % 2 == 1) out.push_back('\0');
}

struct WavFormat {
  std::uint16_t tag = 1;  // 1 PCM, 3 float, 0xFFFE extensible
  std::uint16_t channels = 1;
  std::uint32_t sampleRate = 8000;
  std::uint16_t bits = 16;
  std::uint16_t subFormat = 1;  // for extensible
};

inline std::string FormatChunkBody(const WavFormat& f) {
  std::string body;
  const std::uint16_t blockAlign = static_cast<std::uint16_t>(f.channels * f.bits / 8);
  PutU16(body, f.tag);
  PutU16(body, f.channels);
  PutU32(body, f.sampleRate);
  PutU32(body, f.sampleRate * blockAlign);
  PutU16(body, blockAlign);
  PutU16(body, f.bits);
  if (f.tag == 0xFFFE) {
    PutU16(body, 22);  // extension size
    PutU16(body, f.bits);
    PutU32(body, f.channels == 2 ? 3 : 4);  // channel mask
    PutU16(body, f.subFormat);
    body.append("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
  }
  return body;
}

// A RIFF/WAVE file of the given chunks (each id + body).
inline std::string RiffWave(const std::vector<std::pair<std::string, std::string>>& chunks) {
  std::string body = "WAVE";
  for (const auto& [id, chunk] : chunks) PutChunk(body, id, chunk);
  std::string out = "RIFF";
  PutU32(out, static_cast<std::uint32_t>(body.size()));
  return out + body;
}

inline std::string Pcm16(const std::vector<std::int16_t>& samples) {
  std::string out;
  for (std::int16_t s : samples) PutU16(out, static_cast<std::uint16_t>(s));
  return out;
}
inline std::string Float32(const std::vector<float>& samples) {
  std::string out;
  for (float s : samples) {
    std::uint32_t bits;
    std::memcpy(&bits, &s, sizeof bits);
    PutU32(out, bits);
  }
  return out;
}

inline std::string Wav(const WavFormat& f, const std::string& data) {
  return RiffWave({{"fmt ", FormatChunkBody(f)}, {"data", data}});
}

// A mono 16-bit clip of `seconds` at 1000 Hz (silence).
inline std::string SilentWav(float seconds) {
  WavFormat f;
  f.sampleRate = 1000;
  return Wav(f, Pcm16(std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000 + 0.5f), 0)));
}

// A fresh folder removed when the test ends.
class ScratchDir : public torvex_test::ScratchDir {
 public:
  ScratchDir() : torvex_test::ScratchDir("torvex-media") {}
  std::filesystem::path Write(const std::string& relative, std::string_view bytes) const {
    const std::filesystem::path file = path() / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
  }
};

// Runs `frames` frames of `dt` real seconds.
inline void Frames(World& world, int frames, double dt = 0.1) {
  for (int i = 0; i < frames; ++i) world.Step(dt);
}

}  // namespace engine::media_test
