#pragma once
// Speeds up a physics body released during slow motion, so that it moves visibly fast while the world
// crawls: 0.35 s of real time after the release its velocities are divided by the time scale, and
// once more 0.45 s of real time later.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/core/sequence.h"
#include "engine/physics/rigidbody.h"

namespace Torvex {

class IgnoreSlowMo final : public engine::Component {
 public:
  engine::Ref<engine::Rigidbody> rb;

  void InvokeIgnoreSlowMo();

  static void Reflect(engine::TypeBuilder<IgnoreSlowMo>& t);

 private:
  engine::Sequence IgnoreSlowMoCo();
};

}  // namespace Torvex
