#include "engine/replay/replay_recorder.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <stdexcept>

#include "engine/core/world.h"

namespace engine {
namespace {
// What a recording reserves, by the number of objects it records: four seconds of frames at 60 per
// second, each object costing a few bytes a frame while it moves. Longer or busier shots grow.
constexpr std::size_t kReservedFrames = 4 * 60;
constexpr std::size_t kReservedBytesPerObjectFrame = 3;
constexpr std::size_t kNever = static_cast<std::size_t>(-1);
// The replay's first frames are decoded a few hundred tracks a frame while the shot goes on (a
// horde of 100 has 1200): a few dozen microseconds in each of its first frames.
constexpr std::size_t kPrimedTracksPerFrame = 256;

std::uint32_t Depth(const GameObject* object) {
  std::uint32_t depth = 0;
  for (const GameObject* p = object ? object->parent() : nullptr; p != nullptr; p = p->parent()) ++depth;
  return depth;
}
}  // namespace

ReplayRecorder::ReplayRecorder(World& world) : world_(world), watcher_(world.AddMoveWatcher()) {}

ReplayRecorder& ReplayRecorder::For(World& world) {
  if (auto* existing = world.GetModule<ReplayRecorder>()) return *existing;
  return world.AddModule(std::make_unique<ReplayRecorder>(world));
}

ReplayRecorder& ReplayRecorder::Get() {
  World* world = World::Current();
  if (world == nullptr) throw std::logic_error("ReplayRecorder::Get: no world is running");
  return For(*world);
}

// ---------------------------------------------------------------------------------------------------
// Recording

void ReplayRecorder::BeginRecording() {
  if (replaying_) StopPlayback();
  playbackExpected_ = false;
  writer_.Clear();
  if (watcher_ >= 0) {
    for (const Track& track : tracks_) {
      if (GameObject* object = track.object.Get()) world_.Unwatch(*object, watcher_);
    }
    world_.Moves(watcher_).clear();
  }
  reader_.Forget();
  tracks_.clear();
  trackIndex_.clear();
  toSample_.clear();
  recordedTracks_ = 0;
  DropEmptySubjects();
  writer_.Reserve(kReservedFrames, kReservedFrames * (subjects_.size() / 8 + 1 +
                                                      subjects_.size() * kReservedBytesPerObjectFrame));
  tracks_.reserve(subjects_.size());
  trackIndex_.reserve(subjects_.size());
  toSample_.reserve(subjects_.size() / 64 + 2);
  for (const Subject& subject : subjects_) AddTrack(*subject.object, subject.bodies);
  recording_ = true;
  recordingStart_ = world_.time().unscaledTime;
  // Between frames, or after this frame's sample point, the poses are final now: take the first
  // sample at once. Otherwise this frame's LateFrame takes it.
  if (!world_.time().inFrame || LateFrameDoneThisFrame()) Sample();
}

void ReplayRecorder::StopRecording() { recording_ = false; }

void ReplayRecorder::AddTrack(GameObject& object, const ReplayBodies& bodies) {
  const std::size_t index = tracks_.size();
  trackIndex_[&object] = index;
  tracks_.push_back({Ref<GameObject>(object), bodies});
  writer_.AddTrack();
  if (toSample_.size() * 64 <= index) toSample_.push_back(0);
  MarkForSample(index);
  ++recordedTracks_;
  if (watcher_ >= 0) world_.Watch(object, watcher_, static_cast<std::uint32_t>(index));
}

std::size_t ReplayRecorder::SubjectOf(const GameObject& object) const {
  auto it = subjectIndex_.find(&object);
  return it != subjectIndex_.end() && subjects_[it->second].object.Get() == &object ? it->second : kNever;
}

std::size_t ReplayRecorder::TrackOf(const GameObject& object) const {
  auto it = trackIndex_.find(&object);
  return it != trackIndex_.end() && tracks_[it->second].object.Get() == &object ? it->second : kNever;
}

// Closes up the places of objects that lost their marker or went without a word, keeping the order.
void ReplayRecorder::DropEmptySubjects() {
  std::erase_if(subjects_, [](const Subject& s) { return !s.object; });
  emptySubjects_ = 0;
  subjectIndex_.clear();
  for (std::size_t i = 0; i < subjects_.size(); ++i) subjectIndex_[subjects_[i].object.Get()] = i;
}

void ReplayRecorder::Register(GameObject& object) {
  std::size_t subject = SubjectOf(object);
  if (subject == kNever) {
    subject = subjects_.size();
    subjectIndex_[&object] = subject;
    subjects_.push_back({Ref<GameObject>(object)});
  }
  // Its bodies are looked up at the end of the next frame, once its level has woken and started (a
  // character's twins are added to it then), not when the replay begins.
  bodiesToFind_.push_back({Ref<GameObject>(object), world_.time().frameCount});
  if (!recording_) return;
  // An object that got its marker back keeps its track: it is recorded again from this frame.
  if (const std::size_t index = TrackOf(object); index != kNever) {
    if (tracks_[index].ended) ++recordedTracks_;
    tracks_[index].markerRemoved = false;
    tracks_[index].ended = false;
    MarkForSample(index);
    return;
  }
  AddTrack(object, subjects_[subject].bodies);
}

void ReplayRecorder::Unregister(GameObject& object) {
  if (const std::size_t index = SubjectOf(object); index != kNever) {
    subjects_[index] = {};
    subjectIndex_.erase(&object);
    if (2 * ++emptySubjects_ > subjects_.size()) DropEmptySubjects();
  }
  if (!recording_) return;
  if (const std::size_t index = TrackOf(object); index != kNever) {
    tracks_[index].markerRemoved = true;
    MarkForSample(index);
  }
}

void ReplayRecorder::Sample() {
  writer_.BeginFrame(static_cast<float>(world_.time().unscaledTime - recordingStart_));
  if (watcher_ >= 0) {
    std::vector<std::uint32_t>& moves = world_.Moves(watcher_);
    for (const std::uint32_t track : moves) {
      if (track < tracks_.size()) MarkForSample(track);
    }
    moves.clear();
  } else {  // a world with every watcher taken: every track, every frame
    for (std::size_t i = 0; i < tracks_.size(); ++i) MarkForSample(i);
  }
  const std::size_t recordedBefore = recordedTracks_;
  std::size_t sampled = 0;
  // In track order, as the writer takes them.
  for (std::size_t word = 0; word < toSample_.size(); ++word) {
    while (std::uint64_t bits = toSample_[word]) {
      toSample_[word] = bits & (bits - 1);
      const std::size_t index = word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
      if (tracks_[index].ended) continue;
      ++sampled;
      SampleTrack(index);
    }
  }
  // The others stand where their last samples left them: no news, only their clear bits.
  writer_.Standing(recordedBefore - sampled);
}

void ReplayRecorder::SampleTrack(std::size_t index) {
  Track& track = tracks_[index];
  GameObject* object = track.object.Get();
  if (object == nullptr || track.markerRemoved) {
    writer_.End(index);
    track.ended = true;
    --recordedTracks_;
    return;
  }
  if (watcher_ >= 0) object->MovesHeard(watcher_);
  const Transform& t = object->transform();
  writer_.Write(index, {t.position(), t.rotation(), t.localScale(), object->activeSelf()});
}

// ---------------------------------------------------------------------------------------------------
// Playback

void ReplayRecorder::BeginPlayback() {
  if (recording_) StopRecording();
  if (!drivenAhead_) physics_.ReleaseAll();
  reader_.Rewind(data_);
  order_.resize(tracks_.size());
  sortedOrder_.reserve(tracks_.size());
  for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<std::uint32_t>(i);
  depth_.resize(tracks_.size());
  lastShownFrame_.assign(tracks_.size(), kNever);
  replaying_ = true;
  playbackStart_ = world_.time().unscaledTime;
  playbackAtStart_ = 0;
  playbackRate_ = 1;
  playbackExpected_ = false;
  // Driven already when the frame began: only what joined since is taken (Drive passes by the rest).
  drivenAhead_ = false;
  DriveBodies();
  for (Track& track : tracks_) {
    if (GameObject* object = track.object.Get()) object->transform().SetHeld(true);
  }
  Apply(0, /*firstPose=*/true);
  // The jump to the first pose is no move through the level (objects switched on by it join the
  // physics where they stand anyway). A recorded limb is named beside its recorded character: the
  // physics looks each body and collider up among them, and finds most at once.
  jumping_.clear();
  for (const Track& track : tracks_) {
    GameObject* object = track.object.Get();
    if (object != nullptr && object->activeInHierarchy()) jumping_.push_back(object);
  }
  physics_.Jump(world_, jumping_);
}

// Components were added to a replayed object since its bodies were looked up: what the replay found
// is kept for the next recordings of it.
void ReplayRecorder::KeepBodiesFound(const GameObject& object, const ReplayBodies& bodies) {
  if (const std::size_t subject = SubjectOf(object); subject != kNever) subjects_[subject].bodies = bodies;
}

void ReplayRecorder::DriveBodies() {
  for (Track& track : tracks_) {
    if (GameObject* object = track.object.Get()) {
      if (physics_.Drive(*object, track.bodies)) KeepBodiesFound(*object, track.bodies);
    }
  }
}

void ReplayRecorder::ExpectPlaybackAt(double scaledTime) {
  expectedPlayback_ = scaledTime;
  playbackExpected_ = true;
}

void ReplayRecorder::StopPlayback() {
  if (!replaying_) return;
  replaying_ = false;
  physics_.ReleaseAll();
  for (const Track& track : tracks_) {
    if (GameObject* object = track.object.Get()) object->transform().SetHeld(false);
  }
}

float ReplayRecorder::playbackTime() const {
  if (!replaying_) return 0.0f;
  return static_cast<float>(playbackAtStart_ + (world_.time().unscaledTime - playbackStart_) * playbackRate_);
}

void ReplayRecorder::SetPlaybackRate(float rate) {
  rate = std::max(rate, 0.0f);
  if (rate == playbackRate_) return;
  playbackAtStart_ = playbackTime();
  playbackStart_ = world_.time().unscaledTime;
  playbackRate_ = rate;
}

void ReplayRecorder::OrderParentsFirst() {
  bool sorted = true;
  std::uint32_t deepest = 0;
  for (std::size_t i = 0; i < tracks_.size(); ++i) {
    depth_[i] = Depth(tracks_[i].object.Get());
    deepest = std::max(deepest, depth_[i]);
  }
  for (std::size_t i = 1; i < order_.size() && sorted; ++i)
    sorted = depth_[order_[i - 1]] <= depth_[order_[i]];
  if (sorted) return;
  // A stable sort by depth of the last order (a horde's limbs lie between their characters: an
  // insertion sort moved each one past every deeper limb after it). The room is kept for the next.
  depthStarts_.assign(deepest + 2, 0);
  for (const std::uint32_t index : order_) ++depthStarts_[depth_[index] + 1];
  for (std::size_t d = 1; d < depthStarts_.size(); ++d) depthStarts_[d] += depthStarts_[d - 1];
  sortedOrder_.resize(order_.size());
  for (const std::uint32_t index : order_) sortedOrder_[depthStarts_[depth_[index]]++] = index;
  order_.swap(sortedOrder_);
}

void ReplayRecorder::Apply(float elapsed, bool firstPose) {
  reader_.AdvanceTo(elapsed);
  // World poses are set parents first, so a child's pose is not moved again by its parent's.
  OrderParentsFirst();
  for (std::size_t i = 0; i < order_.size(); ++i) {
    // Activating an object runs its hooks; one of them may stop or restart the replay.
    if (!replaying_ || order_.size() != tracks_.size()) break;
    const std::uint32_t index = order_[i];
    GameObject* object = tracks_[index].object.Get();
    if (object == nullptr) continue;
    ReplayPose pose;
    switch (reader_.Read(index, pose)) {
      case TrackPhase::NotYetCreated:
        object->transform().SetHeld(true);
        if (object->activeSelf()) object->SetActive(false);
        break;
      case TrackPhase::Present: {
        {
          const Transform::HeldPoseWrite write(object->transform());
          object->transform().SetPositionAndRotation(pose.position, pose.rotation);
          object->transform().SetLocalScale(pose.scale);
        }
        // Held while played back; from its last pose on, the game moves it again.
        object->transform().SetHeld(!reader_.EndsNext(index));
        if (pose.active) {
          lastShownFrame_[index] = reader_.frameIndex();
          if (!object->activeSelf()) object->SetActive(true);
        } else if (object->activeSelf()) {
          // Switched off during the recorded frame just reached (often by a contact at its end): kept
          // on through this frame, so the replayed contact that switched it off can happen again.
          const bool switchedOffJustNow =
              lastShownFrame_[index] != kNever && lastShownFrame_[index] + 1 == reader_.frameIndex();
          if (firstPose || !switchedOffJustNow) object->SetActive(false);
          lastShownFrame_[index] = kNever;
        }
        break;
      }
      case TrackPhase::Ended:
        object->transform().SetHeld(false);
        break;
    }
  }
}

// ---------------------------------------------------------------------------------------------------
// The frame

bool ReplayRecorder::LateFrameDoneThisFrame() const {
  return world_.time().inFrame && lastLateFrame_ == world_.time().frameCount;
}

void ReplayRecorder::FrameBegin(World&) {
  if (replaying_) {
    Apply(playbackTime(), /*firstPose=*/false);
  } else if (playbackExpected_ && world_.time().time >= expectedPlayback_) {
    playbackExpected_ = false;
    physics_.ReleaseAll();
    DriveBodies();
    drivenAhead_ = true;
  }
}

void ReplayRecorder::FrameEnd(World&) {
  if (drivenAhead_) {
    // The playback did not come (its sequence was stopped): the bodies go back to the simulation.
    drivenAhead_ = false;
    physics_.ReleaseAll();
  }
  if (!bodiesToFind_.empty()) FindNewBodies();
  // The replay's first frames are decoded while the shot goes on, not when the replay begins.
  if (recording_) reader_.Prime(data_, kPrimedTracksPerFrame);
}

void ReplayRecorder::FindNewBodies() {
  const std::int64_t frame = world_.time().frameCount;
  std::size_t found = 0;
  for (; found < bodiesToFind_.size() && bodiesToFind_[found].frame < frame; ++found) {
    GameObject* object = bodiesToFind_[found].object.Get();
    if (object == nullptr) continue;
    if (const std::size_t subject = SubjectOf(*object); subject != kNever)
      ReplayPhysics::Find(*object, subjects_[subject].bodies);
    // A track begun before this look takes what it found.
    if (const std::size_t track = TrackOf(*object); track != kNever)
      ReplayPhysics::Find(*object, tracks_[track].bodies);
  }
  bodiesToFind_.erase(bodiesToFind_.begin(), bodiesToFind_.begin() + static_cast<std::ptrdiff_t>(found));
}

void ReplayRecorder::LateFrame(World& world) {
  lastLateFrame_ = world.time().frameCount;
  if (recording_) Sample();
}

}  // namespace engine
