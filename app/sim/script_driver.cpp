/*
 * Plays steps as a state machine that BeforeFrame advances. Begin starts a step and gives its
 * frame count; current_ and framesLeft_ then carry it from call to call. Conditions are answered
 * by a TraceWriter that the constructor installs as the engine's trace sink; its lines go to a
 * null stream, so only the happenings it remembers matter here.
 */
#include "app/sim/script_driver.h"

#include <cmath>

#include "app/sim/press_target.h"
#include "engine/core/input.h"
#include "engine/core/world.h"

namespace app::sim {

ScriptDriver::ScriptDriver(Scenario scenario, std::ostream& notes)
    : scenario_(std::move(scenario)), notes_(notes) {
  engine::trace::SetSink(&trace_);
}

// The sink points into this object, so it has to be withdrawn before trace_ is destroyed.
ScriptDriver::~ScriptDriver() { engine::trace::SetSink(nullptr); }

bool ScriptDriver::BeforeFrame(engine::World& world) {
  trace_.SetWorld(&world);
  engine::Input& input = *world.GetModule<engine::Input>();
  // Loops so that steps taking no frames all run within one call, ahead of the same frame.
  for (;;) {
    if (current_) {
      const Step& step = scenario_.steps[*current_];
      const bool conditional = step.kind == Step::Kind::Until || step.kind == Step::Kind::Autopilot;
      // A step of 2 frames returns true on two calls and ends on the third, which also begins the
      // next step. A condition step ends early once it is met; when its frames run out it just
      // ends, without an error.
      if (conditional ? !ConditionMet(step) && framesLeft_-- > 0 : framesLeft_-- > 0) {
        if (step.kind == Step::Kind::Pointer && step.pointer == Step::PointerAction::Move) {
          pointer_ += engine::Vec2{static_cast<float>(step.dx), static_cast<float>(step.dy)};
          input.FeedPointerMove(pointer_);
        }
        if (autopilot_ && !autopilot_->Drive(world, input, static_cast<float>(scenario_.dt)))
          autopilot_.reset();
        return true;
      }
      // The key went down in Begin, and the one frame of the step has run by now.
      if (step.kind == Step::Kind::Key) input.FeedKeyUp(step.target);
      autopilot_.reset();
      current_.reset();
    }
    if (next_ >= scenario_.steps.size()) return false;
    const std::size_t index = next_++;
    const int frames = Begin(world, scenario_.steps[index]);
    if (frames > 0) {
      current_ = index;
      framesLeft_ = frames;
    }
  }
}

int ScriptDriver::Begin(engine::World& world, const Step& step) {
  engine::Input& input = *world.GetModule<engine::Input>();
  auto framesFor = [&](double seconds) {
    // At least one frame, since BeforeFrame tests a condition only for a step that was given
    // frames.
    return std::max(1, static_cast<int>(std::llround(seconds / scenario_.dt)));
  };
  switch (step.kind) {
    case Step::Kind::Wait:
      return static_cast<int>(std::llround(step.seconds / scenario_.dt));
    case Step::Kind::Frames:
      return step.frames;
    case Step::Kind::Press:
      if (PressTarget(world, step.target) != PressResult::kDone)
        notes_ << "script: could not press '" << step.target << "'\n";
      return 0;
    case Step::Kind::Pointer:
      if (step.hasPosition) pointer_ = {static_cast<float>(step.x), static_cast<float>(step.y)};
      if (step.pointer == Step::PointerAction::Down) input.FeedPointerDown(pointer_);
      if (step.pointer == Step::PointerAction::Up) input.FeedPointerUp(pointer_);
      return step.frames;  // BeforeFrame feeds a move's steps, one per frame
    case Step::Kind::Key:
      input.FeedKeyDown(step.target);
      return 1;
    case Step::Kind::Until:
      // Only what happens after the step begins can satisfy it.
      mark_ = trace_.Mark();
      return framesFor(step.timeout);
    case Step::Kind::Autopilot:
      if (step.frames == 0) return 0;
      autopilot_ = engine::automation::MakeAutopilot({step.human, scenario_.seed});
      mark_ = trace_.Mark();
      return autopilot_ ? framesFor(step.timeout) : 0;
    case Step::Kind::Inspect:
    case Step::Kind::Expect:
    case Step::Kind::Clock:
      notes_ << "script: step " << step.index << " (inspect/expect/clock) runs only headless; skipped\n";
      return 0;
  }
  return 0;
}

bool ScriptDriver::ConditionMet(const Step& step) const {
  if (step.kind == Step::Kind::Until) return trace_.Seen(step.target, mark_);
  return trace_.Seen("onWin", mark_) || trace_.Seen("onLose", mark_);
}

}  // namespace app::sim
