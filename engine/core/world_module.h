#pragma once
// A platform layer that takes part in the frame: physics, input, the replay recorder, scene loading,
// platform services, the renderer. Modules run in the order they were added, at these points of
// World::Step (see world.h for the whole frame).
namespace engine {

class World;

class WorldModule {
 public:
  virtual ~WorldModule() = default;
  virtual void FrameBegin(World&) {}                        // before pending Start calls
  virtual void FixedStep(World&, float /*dt*/) {}           // after each fixed step's FixedUpdate calls
  virtual void InputStage(World&) {}                        // after the fixed steps, before Update
  virtual void LateFrame(World&) {}                         // after LateUpdate
  virtual void Render(World&) {}                            // after LateFrame
  virtual void FrameEnd(World&) {}                          // after end-of-frame sequences and removals
  virtual void ObjectRemoved(World&, class GameObject&) {}  // just before an object is freed
};

}  // namespace engine
