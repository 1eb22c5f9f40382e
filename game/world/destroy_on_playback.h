#pragma once
// Removes its object when the kill-cam begins: things that belong to the live shot only.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/reflect.h"

namespace Torvex {

class DestroyOnPlayback final : public engine::Component {
 public:
  static void Reflect(engine::TypeBuilder<DestroyOnPlayback>& t);

 protected:
  void Start() override;

 private:
  void OnPlayBack();

  engine::Connection playBackConnection_;  // detaches itself when the object goes first
};

}  // namespace Torvex
