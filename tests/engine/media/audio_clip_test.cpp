/*
 * Checks that WAV data is decoded into float samples and that unusable data is refused with a
 * ContentError. Most tests build the bytes in memory with the helpers Wav and RiffWave and pass
 * them to DecodeWav; the refusals run as one parameterised test over a table of BadWav cases. Only
 * the last test goes through the disk with LoadAudioClip.
 */
#include <gtest/gtest.h>

#include "engine/core/content_error.h"
#include "engine/media/audio_clip.h"
#include "tests/engine/media/media_test_support.h"

namespace engine {
namespace {

using namespace media_test;

TEST(AudioClip, DecodesMono16BitPcm) {
  WavFormat f;
  f.sampleRate = 4;
  const AudioClip clip = DecodeWav(Wav(f, Pcm16({0, 16384, -32768, 32767, -16384, 0})), "a.wav");
  EXPECT_EQ(clip.name(), "a.wav");
  EXPECT_EQ(clip.channels(), 1);
  EXPECT_EQ(clip.sampleRate(), 4);
  EXPECT_EQ(clip.samples(), 6u);
  // 6 samples at 4 per second last 1.5 s.
  EXPECT_FLOAT_EQ(clip.length(), 1.5f);
  ASSERT_EQ(clip.data().size(), 6u);
  // 16-bit values are divided by 32768: 16384 gives 0.5 and -32768 exactly -1, while 32767 falls
  // just short of 1 and needs a tolerance.
  EXPECT_FLOAT_EQ(clip.data()[1], 0.5f);
  EXPECT_FLOAT_EQ(clip.data()[2], -1.0f);
  EXPECT_NEAR(clip.data()[3], 1.0f, 1e-4);
  EXPECT_FLOAT_EQ(clip.data()[4], -0.5f);
}

TEST(AudioClip, DecodesStereoFloatAndKeepsFramesInterleaved) {
  WavFormat f;
  // Format tag 3 is IEEE float in WAV; such samples come through unchanged.
  f.tag = 3;
  f.channels = 2;
  f.bits = 32;
  f.sampleRate = 2;
  const AudioClip clip = DecodeWav(Wav(f, Float32({0.25f, -0.25f, 1.0f, -1.0f, 0.5f, 0.0f})), "s.wav");
  EXPECT_EQ(clip.channels(), 2);
  // samples() counts frames, not values: 6 values in 2 channels are 3 frames, which at 2 per
  // second last 1.5 s.
  EXPECT_EQ(clip.samples(), 3u);
  EXPECT_FLOAT_EQ(clip.length(), 1.5f);
  EXPECT_EQ(clip.data(), (std::vector<float>{0.25f, -0.25f, 1.0f, -1.0f, 0.5f, 0.0f}));
}

TEST(AudioClip, DecodesUnsigned8BitAndTheExtensibleHeader) {
  WavFormat f;
  f.bits = 8;
  f.sampleRate = 10;
  // The length is given because the data holds a zero byte, which would end the string early.
  // 8-bit samples are unsigned around 128: 0xC0 is 192, and (192 - 128) / 128 = 0.5.
  const AudioClip eight = DecodeWav(Wav(f, std::string("\x80\x00\xC0\xFF", 4)), "8.wav");
  EXPECT_EQ(eight.data(), (std::vector<float>{0.0f, -1.0f, 0.5f, 127.0f / 128.0f}));

  WavFormat ext;
  // An extensible header carries the real format in its sub-format; 1 is PCM, so 16384 decodes to
  // 0.5 as usual.
  ext.tag = 0xFFFE;
  ext.subFormat = 1;
  const AudioClip extensible = DecodeWav(Wav(ext, Pcm16({16384})), "ext.wav");
  EXPECT_EQ(extensible.data(), (std::vector<float>{0.5f}));
}

TEST(AudioClip, SkipsOtherChunksWithTheirPadding) {
  WavFormat f;
  // "odd" has 3 bytes, so RIFF adds a pad byte after it. A reader that missed the pad would look
  // for the next chunk one byte early. The empty chunk covers a size of 0.
  const std::string bytes =
      RiffWave({{"LIST", "odd"}, {"fmt ", FormatChunkBody(f)}, {"junk", ""}, {"data", Pcm16({8192})}});
  EXPECT_EQ(DecodeWav(bytes, "x.wav").data(), (std::vector<float>{0.25f}));
}

// One refused input: `what` labels a failure, and `message` need only be a part of the error's
// text.
struct BadWav {
  const char* what;
  std::string bytes;
  const char* message;
};

class AudioClipRejects : public ::testing::TestWithParam<BadWav> {};

TEST_P(AudioClipRejects, WithAMessageNamingTheFile) {
  try {
    DecodeWav(GetParam().bytes, "audio/bad.wav");
    FAIL() << "accepted " << GetParam().what;
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file(), "audio/bad.wav");
    EXPECT_NE(e.message().find(GetParam().message), std::string::npos) << e.what();
  }
}

WavFormat Fmt(std::uint16_t tag, std::uint16_t channels, std::uint16_t bits) {
  WavFormat f;
  f.tag = tag;
  f.channels = channels;
  f.bits = bits;
  return f;
}

// Drops the last 3 bytes but leaves the sizes in the headers as written, so they promise more than
// is there.
std::string CutShort() {
  std::string bytes = Wav(WavFormat{}, Pcm16({1, 2, 3, 4}));
  bytes.resize(bytes.size() - 3);
  return bytes;
}

// Apart from "half a frame", the sample data fits whole frames, so the format alone is at fault:
// 12 bytes are one frame of six 16-bit channels. In "half a frame", 6 bytes meet a 4-byte stereo
// frame.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioClipRejects,
    ::testing::Values(BadWav{"text", "hello, this is not a sound", "not a WAV file"},
                      BadWav{"empty", "", "not a WAV file"},
                      BadWav{"ogg", std::string("OggS\0\0\0\0\0\0\0\0\0\0", 14), "not a WAV file"},
                      BadWav{"cut short", CutShort(), "cut short"},
                      BadWav{"half a frame", Wav(Fmt(1, 2, 16), Pcm16({1, 2, 3})), "inside a frame"},
                      BadWav{"no data", RiffWave({{"fmt ", FormatChunkBody(WavFormat{})}}), "no sample data"},
                      BadWav{"data first",
                             RiffWave({{"data", Pcm16({1})}, {"fmt ", FormatChunkBody(WavFormat{})}}),
                             "before the format"},
                      BadWav{"24-bit", Wav(Fmt(1, 1, 24), std::string(6, '\0')), "24-bit PCM"},
                      BadWav{"64-bit float", Wav(Fmt(3, 1, 64), std::string(8, '\0')), "64-bit float"},
                      BadWav{"six channels", Wav(Fmt(1, 6, 16), std::string(12, '\0')), "6 channels"}));

TEST(AudioClip, LoadsAFileAndNamesAMissingOne) {
  ScratchDir dir;
  const auto file = dir.Write("audio/beep.wav", SilentWav(0.25f));
  const auto clip = LoadAudioClip(file);
  // Without a second argument the clip is named after the file alone; with one, the given path
  // becomes the resource name.
  EXPECT_EQ(clip->name(), "beep.wav");
  EXPECT_FLOAT_EQ(clip->length(), 0.25f);
  EXPECT_EQ(LoadAudioClip(file, "audio/beep.wav")->ResourceName(), "audio/beep.wav");

  try {
    LoadAudioClip(dir.path() / "audio/missing.wav", "audio/missing.wav");
    FAIL();
  } catch (const ContentError& e) {
    // The message shows the resource name passed in, not the full path on disk.
    EXPECT_EQ(e.message(), "no audio clip 'audio/missing.wav'");
  }
}

}  // namespace
}  // namespace engine
