#pragma once
// The kill-cam's recorder and player: a world module that records the poses of every object carrying
// a ReplayObject marker and later moves those objects along the recording again.
//
// Recording. From BeginRecording (which discards the previous recording) until StopRecording or
// BeginPlayback, one sample per frame is taken in LateFrame, after every LateUpdate, so the poses are
// the ones the frame shows. A sample is each object's world position and rotation, its local scale and
// its own active flag, stamped with the real time since the recording began (a shot that took 3 real
// seconds in slow motion lasts 3 seconds). World poses keep an object on its path even when it changes
// parent during the shot or the replay (a board that drops off a rider). Objects that get the marker
// while recording are recorded from then on; removed objects, or objects that lose the marker, stop
// being recorded at their removal (an object that gets a marker back is recorded again from then on).
//
// Playback. BeginPlayback starts at the first sample and sets every recorded object's pose at once;
// then, at the beginning of each frame (FrameBegin, before Start and the fixed steps), from the
// recording at the real time elapsed since the start, interpolated between the samples on either
// side. Setting the pose first thing means the whole frame agrees on it: the fixed steps and the
// physics' trigger sweeps test the replayed bullet along the path to this frame's pose and deliver
// the contacts in this same frame, as they were in the shot (whatever order the modules were added
// in); Update and LateUpdate see the pose, so a camera, a popup or an effect that follows a replayed
// object keeps up with it instead of lagging a frame. While the replay runs the recorder holds the
// transforms of the objects it plays back (Transform::SetHeld): moves by anything else are ignored, so
// a controller still flying the bullet or walking an enemy cannot draw it away from the recording.
// The playback rate (1 by default, back to 1 at each BeginPlayback) sets how many recorded seconds
// pass per real second from the moment it is set: a kill-cam slows the replay around a kill.
// An object switched off during a recorded frame (a shot the bullet hit) stays on through the replay
// frame that reaches that recorded frame and is switched off at the next, so the replayed contact that
// switched it off can happen again. Objects recorded from a later moment are inactive until then; removed
// objects are left alone. Physics bodies on recorded objects are driven by their transforms from
// BeginPlayback (or from the beginning of the frame it is expected in: ExpectPlaybackAt) to
// StopPlayback, and the jump to the first pose is no swept move (see replay_physics.h). Past
// the end, every object holds its last pose and isReplaying() stays true until StopPlayback or a new
// recording.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/world_module.h"
#include "engine/replay/replay_physics.h"
#include "engine/replay/replay_reader.h"
#include "engine/replay/replay_recording.h"
#include "engine/replay/replay_writer.h"

namespace engine {

class GameObject;

class ReplayRecorder : public WorldModule {
 public:
  explicit ReplayRecorder(World& world);
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  // The world's recorder, added to it on first use.
  static ReplayRecorder& For(World& world);
  // The recorder of the world being driven (World::Current()); throws std::logic_error without one.
  static ReplayRecorder& Get();

  void BeginRecording();
  void StopRecording();
  void BeginPlayback();
  // The playback will begin in the first frame whose scaled time reaches `scaledTime` (the end of a
  // WaitSeconds of the level flow: the time it started at plus its seconds). From the beginning of
  // that frame the recorded objects' bodies are driven by their transforms, so the frame's fixed
  // steps do not simulate what the first pose is about to replace (a dozen falling ragdolls). When
  // the playback does not begin in that frame after all, they are given back at its end.
  void ExpectPlaybackAt(double scaledTime);
  void StopPlayback();

  bool isRecording() const { return recording_; }
  bool isReplaying() const { return replaying_; }
  // Real seconds from the first sample to the last (0 without a recording).
  float duration() const { return data_.duration(); }
  // Recorded seconds played since BeginPlayback (0 when not replaying): real seconds at rate 1.
  float playbackTime() const;
  void SetPlaybackRate(float rate);
  float playbackRate() const { return playbackRate_; }
  bool playbackFinished() const { return replaying_ && playbackTime() + kReplayTimeSlack >= duration(); }
  std::size_t recordedObjectCount() const { return tracks_.size(); }
  const ReplayRecording& recording() const { return data_; }

  // Called by the ReplayObject marker.
  void Register(GameObject& object);
  void Unregister(GameObject& object);

  void FrameBegin(World& world) override;
  void LateFrame(World& world) override;
  void FrameEnd(World& world) override;

 private:
  struct Subject {
    Ref<GameObject> object;
    ReplayBodies bodies;  // looked up soon after the object gets its marker (bodiesToFind_)
  };
  struct Track {
    Ref<GameObject> object;
    ReplayBodies bodies;  // the subject's, as the track began
    bool markerRemoved = false;
    bool ended = false;
  };
  bool LateFrameDoneThisFrame() const;
  void AddTrack(GameObject& object, const ReplayBodies& bodies);
  void MarkForSample(std::size_t track) { toSample_[track / 64] |= std::uint64_t{1} << (track % 64); }
  void Sample();
  void SampleTrack(std::size_t index);
  void Apply(float elapsed, bool firstPose);
  void OrderParentsFirst();

  // The subject or track an index names, or nothing when it names none or another object that
  // since took the same address.
  std::size_t SubjectOf(const GameObject& object) const;
  std::size_t TrackOf(const GameObject& object) const;
  void DropEmptySubjects();
  void FindNewBodies();
  void DriveBodies();
  void KeepBodiesFound(const GameObject& object, const ReplayBodies& bodies);

  World& world_;
  // Every object that carries the marker, in the order they got it; an object that loses it leaves
  // an empty place, closed up once half the list is empty (a level taken down unregisters
  // thousands, one at a time).
  std::vector<Subject> subjects_;
  std::size_t emptySubjects_ = 0;
  // Where each subject and each track is, by address, to find one at once.
  std::unordered_map<const GameObject*, std::size_t> subjectIndex_;
  std::unordered_map<const GameObject*, std::size_t> trackIndex_;
  // Objects that got the marker, and the frame they got it in: their bodies are looked up at the end
  // of a later frame.
  struct BodiesToFind {
    Ref<GameObject> object;
    std::int64_t frame = 0;
  };
  std::vector<BodiesToFind> bodiesToFind_;
  std::vector<Track> tracks_;  // the objects of the current recording
  // A sample reads only the tracks whose objects changed since their last one (the world tells of
  // their moves, switches and removals, and of markers lost or given back): a standing track's frame
  // is its clear bit, whether it is read or not. One bit per track.
  int watcher_ = -1;
  std::vector<std::uint64_t> toSample_;
  std::size_t recordedTracks_ = 0;  // tracks not ended
  ReplayRecording data_;
  ReplayWriter writer_{data_};
  ReplayReader reader_;
  ReplayPhysics physics_;
  std::vector<std::uint32_t> order_;  // tracks, parents before children
  std::vector<std::uint32_t> depth_;
  std::vector<std::uint32_t> sortedOrder_;  // room for OrderParentsFirst
  std::vector<std::uint32_t> depthStarts_;
  std::vector<std::size_t> lastShownFrame_;  // per track: the last recorded frame applied with it on
  std::vector<GameObject*> jumping_;         // the objects that jump to their first poses
  double recordingStart_ = 0;
  double playbackStart_ = 0;    // real time when the playback rate last changed
  double playbackAtStart_ = 0;  // recorded seconds played by then
  float playbackRate_ = 1;
  std::int64_t lastLateFrame_ = -1;
  double expectedPlayback_ = 0;
  bool playbackExpected_ = false;
  bool drivenAhead_ = false;  // the bodies were driven at this frame's beginning
  bool recording_ = false;
  bool replaying_ = false;
};

}  // namespace engine
