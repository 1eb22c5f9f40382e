#pragma once
// Feeds a scenario's steps to a world that someone else steps, one frame at a time: the desktop
// window's `--script`. Steps that run frames (wait, frames, pointer, key, until, autopilot) take as
// many frames as they would headless; press acts at once; inspect and expect are headless-only and
// are skipped with a note.
#include <cstddef>
#include <memory>
#include <optional>
#include <ostream>

#include "app/sim/scenario.h"
#include "app/sim/trace_writer.h"
#include "engine/core/automation.h"
#include "engine/core/math.h"

namespace engine {
class World;
}

namespace app::sim {

class ScriptDriver {
 public:
  ScriptDriver(Scenario scenario, std::ostream& notes);
  ~ScriptDriver();
  ScriptDriver(const ScriptDriver&) = delete;
  ScriptDriver& operator=(const ScriptDriver&) = delete;

  // Call before each World::Step. Returns false once every step has run.
  bool BeforeFrame(engine::World& world);
  double frameSeconds() const { return scenario_.dt; }

 private:
  // Starts the current step; returns the frames it runs (0 for steps that act at once).
  int Begin(engine::World& world, const Step& step);
  // Whether a condition step (until, autopilot) is done.
  bool ConditionMet(const Step& step) const;

  Scenario scenario_;
  std::ostream& notes_;
  std::ostream null_{nullptr};
  TraceWriter trace_{null_};
  std::size_t next_ = 0;
  std::optional<std::size_t> current_;
  int framesLeft_ = 0;
  std::size_t mark_ = 0;
  engine::Vec2 pointer_{540, 960};
  std::unique_ptr<engine::automation::Autopilot> autopilot_;
};

}  // namespace app::sim
