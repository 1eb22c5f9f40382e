#include "engine/replay/replay_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/replay/replay_writer.h"

namespace engine {
namespace {

// One recorded frame: what each track does in it (tracks beyond the list, or marked Skip, are not
// written; a track is added when it is first named).
enum class Act { Skip, Move, Still, Hide, End };
struct ShotFrame {
  std::vector<Act> acts;
};

ReplayPose PoseOf(std::size_t track, std::size_t frame, bool active) {
  const float t = static_cast<float>(frame);
  return {{1.5f * static_cast<float>(track) + 0.25f * t, -0.125f * t, 3.0f + 0.5f * t},
          Quat::AngleAxis(7.0f * t + 11.0f * static_cast<float>(track), Vec3{0.3f, 1, 0.2f}.Normalized()),
          {1, 1 + 0.01f * t, 1},
          active};
}

void WriteFrame(ReplayWriter& writer, std::size_t& tracks, std::size_t frame, const ShotFrame& shot) {
  while (tracks < shot.acts.size()) {
    writer.AddTrack();
    ++tracks;
  }
  writer.BeginFrame(static_cast<float>(frame) / 60.0f);
  for (std::size_t track = 0; track < shot.acts.size(); ++track) {
    switch (shot.acts[track]) {
      case Act::Skip:
        break;
      case Act::Move:
        writer.Write(track, PoseOf(track, frame, true));
        break;
      case Act::Still:
        writer.Write(track, PoseOf(track, 0, true));
        break;
      case Act::Hide:
        writer.Write(track, PoseOf(track, frame, false));
        break;
      case Act::End:
        writer.End(track);
        break;
    }
  }
}

struct Read {
  TrackPhase phase;
  ReplayPose pose;
  bool endsNext;
};

// Every track as read at the times of the first frames and between them, bit for bit.
std::vector<Read> ReadAll(ReplayReader& reader, std::size_t tracks) {
  std::vector<Read> reads;
  for (const float time : {0.0f, 0.5f / 60, 1.0f / 60, 1.5f / 60, 2.5f / 60}) {
    reader.AdvanceTo(time);
    for (std::size_t track = 0; track < tracks + 1; ++track) {
      Read read{};
      read.phase = reader.Read(track, read.pose);
      read.endsNext = reader.EndsNext(track);
      reads.push_back(read);
    }
  }
  return reads;
}

void ExpectSame(const std::vector<Read>& primed, const std::vector<Read>& decoded, const std::string& where) {
  ASSERT_EQ(primed.size(), decoded.size()) << where;
  for (std::size_t i = 0; i < primed.size(); ++i) {
    EXPECT_EQ(primed[i].phase, decoded[i].phase) << where << " read " << i;
    EXPECT_EQ(primed[i].endsNext, decoded[i].endsNext) << where << " read " << i;
    if (primed[i].phase != TrackPhase::Present) continue;
    EXPECT_EQ(std::memcmp(&primed[i].pose, &decoded[i].pose, sizeof(ReplayPose)), 0)
        << where << " read " << i;
  }
}

struct PrimeCase {
  const char* name;
  std::vector<ShotFrame> shot;
  int primeCalls;  // Prime after each frame written while calls are left; the rest after the last
  std::size_t tracksPerCall = static_cast<std::size_t>(-1);
};

// A reader that decoded the first frames while they were written starts the replay with exactly the
// poses of one that decodes them at the rewind, whatever the recording did around those frames.
TEST(ReplayReader, APrimedRewindReadsAsADecodedOne) {
  using enum Act;
  const std::vector<PrimeCase> cases = {
      {"one frame", {{{Move, Move, Hide}}}, 3},
      {"two frames", {{{Move, Still}}, {{Move, Still}}}, 3},
      {"tracks added after each primed frame",
       {{{Move}}, {{Move, Move}}, {{Move, Move, Move}}, {{Move, Move, Move, Move}}},
       3},
      {"a track born in the second frame", {{{Move, Skip}}, {{Move, Move}}, {{Move, Move}}}, 3},
      {"a track ended in the second frame", {{{Move, Move}}, {{Move, End}}, {{Move, Skip}}}, 3},
      {"a track ended in the first frame", {{{End, Move}}, {{Skip, Move}}}, 3},
      {"only the first frame primed", {{{Move, Move}}, {{Move, Hide}}, {{Move, Move}}}, 1},
      {"nothing primed", {{{Move, Move}}, {{Move, Move}}}, 0},
      {"a track a call, tracks added between the calls",
       {{{Move, Hide, Move}}, {{Move, Move, Move, Move}}, {{End, Move, Move, Move, Move}}},
       20,
       1},
      {"a frame half primed", {{{Move, Move, Move, Move}}, {{Move, Move, Move, Move}}}, 1, 2},
      {"the second frame half primed", {{{Move, Move, Move}}, {{Hide, Move, End}}, {{Move}}}, 3, 2},
  };
  for (const PrimeCase& c : cases) {
    ReplayRecording recording;
    ReplayWriter writer(recording);
    ReplayReader primed;
    std::size_t tracks = 0;
    int calls = 0;
    for (std::size_t frame = 0; frame < c.shot.size(); ++frame) {
      WriteFrame(writer, tracks, frame, c.shot[frame]);
      if (calls < c.primeCalls) {
        primed.Prime(recording, c.tracksPerCall);
        ++calls;
      }
    }
    for (; calls < c.primeCalls; ++calls) primed.Prime(recording, c.tracksPerCall);
    ReplayReader decoded;
    decoded.Rewind(recording);
    const std::vector<Read> expected = ReadAll(decoded, tracks);
    primed.Rewind(recording);
    ExpectSame(ReadAll(primed, tracks), expected, c.name);
    // The replay begun again (a retry) and read back from past its start.
    primed.Rewind(recording);
    ExpectSame(ReadAll(primed, tracks), expected, std::string(c.name) + ", again");
    primed.AdvanceTo(0);
    ExpectSame(ReadAll(primed, tracks), expected, std::string(c.name) + ", back from later");
  }
}

// A recording cleared and written again is not read from what was decoded of the one before.
TEST(ReplayReader, ForgetsThePrimedFramesOfAClearedRecording) {
  using enum Act;
  ReplayRecording recording;
  ReplayWriter writer(recording);
  ReplayReader reader;
  std::size_t tracks = 0;
  for (std::size_t frame = 0; frame < 3; ++frame) {
    WriteFrame(writer, tracks, frame, {{Move, Move}});
    reader.Prime(recording);
  }
  writer.Clear();
  reader.Forget();
  tracks = 0;
  // The second shot's first frames are those of the first shot's later frames.
  for (std::size_t frame = 0; frame < 3; ++frame) {
    WriteFrame(writer, tracks, frame + 5, {{Move, Move, Move}});
    if (frame == 0) reader.Prime(recording);
  }
  ReplayReader decoded;
  decoded.Rewind(recording);
  reader.Rewind(recording);
  ExpectSame(ReadAll(reader, tracks), ReadAll(decoded, tracks), "second shot");
  ReplayPose pose;
  reader.Rewind(recording);
  ASSERT_EQ(reader.Read(0, pose), TrackPhase::Present);
  EXPECT_EQ(pose.position.x, PoseOf(0, 5, true).position.x);
}

}  // namespace
}  // namespace engine
